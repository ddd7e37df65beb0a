/*
 * Drives three independent menu effects: a tint that follows the pager, a sine pulse of scale, and
 * a pop-in tween.
 */
#include "menus/MenuOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "menus/SwipeMenus.h"

using namespace engine;

void MenuOverlay::Update() {
  SwipeMenus* pager = swipeMenus.Get();
  ui::Image* img = image.Get();
  if (!pager || !img) return;
  // The position runs negative: with start page 2, -2 gives 0 (clear), -1.5 gives 0.5, and a full
  // page away gives 1.
  float t = Mathf::Clamp01(std::abs(pager->transitionPosition() + static_cast<float>(pager->startPosition)));
  img->SetColor(Color::Lerp(clearColor, overlayColor, t));
}

void PlayArrowPulse::Update() {
  float s = 1 + pulseAmp * std::sin(pulseFreq * Time::time);
  transform().SetLocalScale({s, s, 1});
}

void WorldImage::OnEnable() {
  _pop.Kill();
  transform().SetLocalScale(0);
  _pop = Tween::Scale(transform(), 1.0f, TIME).SetDelay(DELAY).SetEase(Ease::OutBack).SetUpdate(true);
}

void WorldImage::OnDisable() {
  _pop.Kill();
  // A pop killed halfway must not leave the picture shrunken.
  transform().SetLocalScale(1);
}
