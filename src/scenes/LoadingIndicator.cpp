/*
 * Turns three events of the transition canvas into a ring: activation stores the start time,
 * Update fills the ring from it, and deactivation hides and empties it. The flag
 * _isTransitionActive decides whether Update touches the ring at all. Awake subscribes and
 * OnDestroy gives the tokens back, since the handlers capture this object.
 */
#include "scenes/LoadingIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "scenes/SceneHooks.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

void LoadingIndicator::Awake() {
  if (TransitionCanvas* canvas = transitionCanvas.Get()) {
    _activate = canvas->OnActivate.Subscribe([this] { HandleActivate(); });
    _deactivate = canvas->OnDeactivate.Subscribe([this] { HandleDeactivate(); });
    _startFade = canvas->OnStartFade.Subscribe([this](bool covering) { HandleStartFade(covering); });
  }
  ShowRing(false);
}

void LoadingIndicator::OnDestroy() {
  if (TransitionCanvas* canvas = transitionCanvas.Get()) {
    canvas->OnActivate.Unsubscribe(_activate);
    canvas->OnDeactivate.Unsubscribe(_deactivate);
    canvas->OnStartFade.Unsubscribe(_startFade);
  }
}

void LoadingIndicator::ShowRing(bool show) {
  if (GameObject* r = ring.Get(); r && r->activeSelf() != show) r->SetActive(show);
}

// Covering recolours both images before the ring is due, with the world's "backup" colour when the
// hook returns one. Uncovering clears the flag first, so Update cannot overwrite the full ring.
void LoadingIndicator::HandleStartFade(bool isCovering) {
  if (isCovering) {
    Color c = fallbackColor;
    if (SceneHooks::currentColor)
      if (auto world = SceneHooks::currentColor("backup")) c = *world;
    if (ui::Image* f = frameImage.Get()) f->SetColor(c);
    if (ui::Image* f = filledImage.Get()) f->SetColor(c);
  } else {
    _isTransitionActive = false;
    if (ui::Image* f = filledImage.Get()) f->SetFillAmount(1);
  }
}

void LoadingIndicator::HandleActivate() {
  _startTime = Time::unscaledTime;
  _isTransitionActive = true;
}

void LoadingIndicator::HandleDeactivate() {
  ShowRing(false);
  if (ui::Image* f = filledImage.Get()) f->SetFillAmount(0);
}

void LoadingIndicator::Update() {
  if (!_isTransitionActive) return;
  // Stays negative for the first 2 s. At 4 s after activation it is 2, a fill of 0.3; the fill
  // reaches 1 after about 8.7 s.
  float shown = Time::unscaledTime - (_startTime + SHOW_AFTER);
  if (shown <= 0) return;
  ShowRing(true);
  if (ui::Image* f = filledImage.Get()) f->SetFillAmount(shown * FILL_PER_SECOND);
}
