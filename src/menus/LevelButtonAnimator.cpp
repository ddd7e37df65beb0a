/*
 * Scales a level button in after a delay that grows with its level number, then stretches it by
 * its speed across the screen. MarkRedraw reads the level for that delay, so Init has to come
 * first; LateUpdate measures the speed in every state but scales only in the normal one, leaving
 * the scale to the pop until then.
 */
#include "menus/LevelButtonAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

float LevelButtonAnimator::PopDelay(LevelInfo level) {
  // The small jitter comes from the level itself rather than the game's random stream, which the
  // levels' own effects draw from.
  std::uint32_t h = static_cast<std::uint32_t>(level.ToInt()) * 2654435761u;
  float jitter = static_cast<float>((h >> 16) % 1000) / 999.0f * DELAY_JITTER;
  // Level 5 starts after 0.2 + 5 * 0.04 = 0.4 s, plus up to 0.02 s of jitter.
  return POP_DELAY + DELAY_PER_LEVEL * static_cast<float>(std::max(0, level.levelNum)) + jitter;
}

void LevelButtonAnimator::Init(LevelInfo level) { _levelInfo = level; }

void LevelButtonAnimator::MarkRedraw() {
  _pop.Kill();
  SetState(State::drawing);
  transform().SetLocalScale(0);
  _pop = Tween::Scale(transform(), 1.0f, POP_TIME)
             .SetDelay(PopDelay(_levelInfo))
             .SetEase(Ease::OutBack)
             .SetUpdate(true)
             .OnComplete([this] { SetState(State::normal); });
}

void LevelButtonAnimator::SetState(State state) {
  _state = state;
  if (state != State::drawing) _pop.Kill();
}

void LevelButtonAnimator::LateUpdate() {
  auto* rt = GetComponent<ui::RectTransform>();
  if (!rt) return;
  Rect r = rt->screenRect();
  Vector3 now{r.x + r.width / 2, r.y + r.height / 2, 0};
  const ui::Canvas* canvas = rt->gameObject().GetComponentInParent<ui::Canvas>();
  const ui::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  float toCanvas = root && root->scaleFactor > 0 ? 1 / root->scaleFactor : 1;
  float frames = Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime * 60 : 1;
  // The first frame has no earlier position, and measuring from the origin would show as a sudden
  // stretch.
  velocity = _hasLastPosition ? (now - lastPosition) * (toCanvas / frames) : Vector3{};
  lastPosition = now;
  _hasLastPosition = true;
  if (_state != State::normal) return;
  // At the default factor a speed of 100 gives 0.1, so the button is 1.1 wide and 0.9 high; from
  // 500 on the cap of 0.5 holds.
  float stretch = std::min(MAX_STRETCH, scaleFactor * std::abs(velocity.x));
  transform().SetLocalScale({1 + stretch, 1 - stretch, 1});
}

void LevelButtonAnimator::OnDestroy() { _pop.Kill(); }
