/*
 * Moves one panel between its placed height and hideY with a single tween, _slide, whose earlier
 * run is killed before a new move begins. Awake stores the placed position and lifts the panel,
 * Start slides it in, and a drag moves it directly until OnEndDrag either leaves or settles it
 * back. Leave slides it out and then hands over to onLeave or the scene loader; _leaving makes
 * that one-way and shuts out later drags.
 */
#include "menus/PauseAnimation.h"

#include <algorithm>
#include <numeric>

#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "platform/Audio.h"
#include "scenes/SceneLoader.h"

using namespace engine;

void PauseAnimation::Awake() {
  _rect = Ref<ui::RectTransform>(GetComponent<ui::RectTransform>());
  // The resting place has to be read before SetY lifts the panel; otherwise the slide in would aim
  // at hideY.
  if (ui::RectTransform* r = _rect.Get()) _startPosition = r->anchoredPosition();
  SetY(hideY);
}

void PauseAnimation::Start() { StartSequence(AnimateInCr()); }

void PauseAnimation::OnDestroy() { _slide.Kill(); }

float PauseAnimation::Y() const {
  ui::RectTransform* r = _rect.Get();
  return r ? r->anchoredPosition().y : 0;
}

void PauseAnimation::SetY(float y) {
  if (ui::RectTransform* r = _rect.Get()) r->SetAnchoredPosition({_startPosition.x, y});
}

Sequence PauseAnimation::AnimateInCr() {
  co_await NextFrame{};
  _slide.Kill();
  _slide = Tween::To([this] { return Y(); }, [this](float y) { SetY(y); }, _startPosition.y, animateInDuration)
               .SetEase(animatInEase)
               .SetUpdate(true)
               .SetTarget(this);
  co_await _slide.WaitForCompletion();
  _hasAppeared = true;
  OnAppeared.Raise();
}

Sequence PauseAnimation::AnimateOutCr() {
  _slide.Kill();
  Audio::Event("ui_back");
  _slide = Tween::To([this] { return Y(); }, [this](float y) { SetY(y); }, hideY, animateOutDuration)
               .SetEase(animatOutEase)
               .SetUpdate(true)
               .SetTarget(this);
  co_await _slide.WaitForCompletion();
}

Sequence PauseAnimation::RetractCr(std::function<void()> callback) {
  co_await AnimateOutCr();
  if (callback) callback();
}

void PauseAnimation::Retract(std::function<void()> callback) { StartSequence(RetractCr(std::move(callback))); }

Sequence PauseAnimation::LeaveCr() {
  co_await AnimateOutCr();
  if (onLeave)
    onLeave();
  else if (SceneLoader::instance)
    SceneLoader::instance->Back(false);
}

void PauseAnimation::Leave() {
  if (_leaving) return;
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return;
  _leaving = true;
  // Stops a slide in that is still waiting, so it can't start a tween or raise OnAppeared once
  // leaving has begun.
  StopAllSequences();
  StartSequence(LeaveCr());
}

void PauseAnimation::OnBeginDrag(ui::PointerEventData&) { dragDeltas.clear(); }

void PauseAnimation::OnDrag(ui::PointerEventData& eventData) {
  if (_leaving) return;
  dragDeltas.push_back(eventData.delta.y);
  if (dragDeltas.size() > DRAG_SAMPLES) dragDeltas.erase(dragDeltas.begin());
  // The panel follows the finger upwards (and a little downwards), so the gesture feels held.
  ui::RectTransform* r = _rect.Get();
  ui::Canvas* canvas = r ? r->canvas() : nullptr;
  // Pointer steps are divided by the canvas scale to become canvas units: at a scale of 2, a step
  // of 30 moves the panel by 15.
  float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1;
  _slide.Kill();
  SetY(std::clamp(Y() + eventData.delta.y / scale, _startPosition.y - 60, hideY));
}

void PauseAnimation::OnEndDrag(ui::PointerEventData&) {
  if (_leaving) return;
  float sum = std::accumulate(dragDeltas.begin(), dragDeltas.end(), 0.0f);
  // The mean of the last steps decides, not the whole distance: after 40, -2, -2, -2, -2, -2 the
  // 40 has been dropped, the mean is -2 and the panel settles back.
  if (backOnDrag && !dragDeltas.empty() && sum / static_cast<float>(dragDeltas.size()) > 0) {
    Leave();
    return;
  }
  _slide.Kill();
  _slide = Tween::To([this] { return Y(); }, [this](float y) { SetY(y); }, _startPosition.y, SETTLE_DURATION)
               .SetEase(Ease::OutQuad)
               .SetUpdate(true)
               .SetTarget(this);
}
