/*
 * Switches a canvas on or off at once and, on showing, fades its content in from zero alpha and
 * asks the overlay to uncover the screen. Neither direction makes the caller wait: the returned
 * handle is empty.
 */
#include "scenes/PlaceholderScene.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

void PlaceholderScene::Awake() {
  // Hidden until the tree shows it.
  if (ui::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

// The fade writes through a raw pointer to the content group, so it must not outlive this object.
void PlaceholderScene::OnDestroy() { _fade.Kill(); }

SequenceHandle PlaceholderScene::SetVisibility(bool setVisible) {
  _shown = setVisible;
  _fade.Kill();
  if (ui::Canvas* c = canvas.Get()) c->SetEnabled(setVisible);
  if (!setVisible) return {};
  if (ui::CanvasGroup* g = content.Get()) {
    g->alpha = 0;
    _fade = Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, FADE_IN_TIME)
                .SetUpdate(true)
                .SetTarget(g);
  }
  if (uncoverOnShow && TransitionCanvas::instance) TransitionCanvas::instance->ActivateTransition(false, false);
  return {};
}
