/*
 * Runs the cover and uncover fades, one coroutine at a time. ActivateTransition stops the run in
 * progress and starts ActivateTransitionCr, which colours the background, tweens the group's alpha
 * and then raises OnActivate or OnDeactivate. A zoom effect is started when covering but awaited
 * only when uncovering, so it plays alongside the fade in. _isFading spans just the tween,
 * _isWorking the whole run.
 */
#include "scenes/TransitionCanvas.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "scenes/SceneHooks.h"
#include "scenes/TransitionZoomEffect.h"

using namespace engine;

namespace {

std::string ColorText(Color c) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  return buffer;
}

}  // namespace

void TransitionCanvas::Awake() {
  instance = this;
  _canvas = Ref<ui::Canvas>(GetComponent<ui::Canvas>());
  SetCanvasEnabled(false);
}

void TransitionCanvas::OnDestroy() {
  // The tween's setter holds the CanvasGroup as a raw pointer, so it must not go on running after
  // the canvas is destroyed.
  _fade.Kill();
  if (instance == this) instance = nullptr;
}

void TransitionCanvas::SetCanvasEnabled(bool enabled) {
  if (ui::Canvas* c = _canvas.Get()) c->SetEnabled(enabled);
}

SequenceHandle TransitionCanvas::ActivateTransition(bool isActivate, bool doZoomEffect) {
  // _isActive is set when a run begins, not when it ends, so repeating a request during its fade
  // also gets an empty handle.
  if (isActivate == _isActive) return {};
  // The other direction was asked for half-way: it takes over from where the fade is.
  _running.Stop();
  // The tween is an object apart from the coroutine that awaits it; left alive, it would write the
  // same alpha as the new fade.
  _fade.Kill();
  _running = StartSequence(ActivateTransitionCr(isActivate, doZoomEffect));
  return _running;
}

void TransitionCanvas::Hurry() {
  // Acts only during the tween; while a run still waits for the zoom effect, the call does
  // nothing.
  if (_isFading && _fade.IsActive()) _fade.Complete(true);
}

Sequence TransitionCanvas::ActivateTransitionCr(bool isActivate, bool doZoomEffect) {
  _isWorking = true;
  _isActive = isActivate;
  SetCanvasEnabled(true);
  ui::Image* background = bg.Get();
  if (isActivate && doZoomEffect) {
    Color outside = outsideColor;
    if (SceneHooks::currentColor)
      if (auto c = SceneHooks::currentColor(outsideColorKey)) outside = *c;
    if (background) background->SetColor(outside);
    if (DEBUG) Log("Activate transition with zoom effect. Color: " + ColorText(outside), this);
    if (TransitionZoomEffect* effect = transitionZoomEffect.Get()) _lastZoomEffect = effect->StartZoomEffect();
  } else if (isActivate) {
    if (DEBUG) Log("Activate transition without zoom effect. Color: " + ColorText(insideColor), this);
    if (background) background->SetColor(insideColor);
  } else {
    if (DEBUG) Log("Deactivate transition", this);
    if (background) background->SetColor(insideColor);
    if (_lastZoomEffect.IsRunning()) {
      SequenceHandle zoom = _lastZoomEffect;
      co_await zoom;
    } else {
      // Without a zoom effect to wait for, one frame still passes before the cover starts to lift.
      co_await NextFrame{};
    }
  }

  OnStartFade.Raise(isActivate);
  _isFading = true;
  if (ui::CanvasGroup* group = fadeCanvas.Get()) {
    // The tween starts from the current alpha: a fade in reversed at 0.4 goes down from 0.4,
    // though it still takes the full transitionOutTime.
    _fade = Tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, isActivate ? 1.0f : 0.0f,
                      isActivate ? transitionInTime : transitionOutTime)
                .SetEase(Ease::Linear)
                .SetUpdate(true)
                .SetTarget(group);
    TweenWait done = _fade.WaitForCompletion();
    co_await done;
  }
  _isFading = false;
  // After uncovering, the canvas is switched off only now, since doing it earlier would cut the
  // fade short.
  SetCanvasEnabled(isActivate);

  if (isActivate) {
    // With the zoom effect the collection is left out; nobody has waited for that effect, so it
    // may still be playing here.
    if (!doZoomEffect) {
      if (DEBUG) Log("Garbage collect and unloading unused assets between scenes.", this);
      CollectUnusedMemory();
    }
    OnActivate.Raise();
  } else {
    OnDeactivate.Raise();
  }
  // Cleared after the event, so listeners of OnActivate and OnDeactivate still see isWorking as
  // true.
  _isWorking = false;
}

void TransitionCanvas::CollectUnusedMemory() {
  // Laid-out texts are rebuilt on demand; nothing on a covered screen needs them now.
  TextCache::Clear();
  if (SceneHooks::releaseUnusedAssets) SceneHooks::releaseUnusedAssets();
}
