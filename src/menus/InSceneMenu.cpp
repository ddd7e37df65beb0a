/*
 * Switches the main menu on and off one frame after it is asked to: SetVisibility only starts
 * SetVisibilityCr, and isShown() keeps the old answer until that runs. On showing, the canvas must
 * be on before the active page takes the focus, and the content turns transparent before the
 * transition uncovers it. OnSetVisible follows after that, and only for showing.
 */
#include "menus/InSceneMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "menus/Echelon.h"
#include "menus/ScrollWheelTile.h"
#include "menus/Selector.h"
#include "platform/Audio.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

void InSceneMenu::Awake() {
  if (ui::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

void InSceneMenu::OnDestroy() { _fade.Kill(); }

SequenceHandle InSceneMenu::SetVisibility(bool setVisible) { return StartSequence(SetVisibilityCr(setVisible)); }

Sequence InSceneMenu::SetVisibilityCr(bool setVisible) {
  co_await NextFrame{};
  _shown = setVisible;
  if (ui::Canvas* c = canvas.Get()) c->SetEnabled(setVisible);
  if (GameObject* z = zidiStuff.Get()) z->SetActive(setVisible);
  if (!setVisible) {
    _fade.Kill();
    // Without this the event system could keep a control of the hidden menu selected.
    if (ui::EventSystem* es = ui::EventSystem::current()) es->SetSelectedGameObject(nullptr);
    if (EventSystemHelper::instance) EventSystemHelper::instance->Clear();
    co_return;
  }
  // The active page takes the focus now that its controls are shown.
  if (ScrollWheelTile* tile = ScrollWheelTile::current())
    if (Echelon* page = tile->echelon(); page && page->isActive()) page->GiveFocus();
  Audio::State("state_world", "ymers_garden");
  Audio::SetMusic(true);
  if (ui::CanvasGroup* g = content.Get()) {
    // Starts from nothing, so the content fades in over 0.2 s even when an earlier fade was cut
    // short.
    g->alpha = 0;
    _fade.Kill();
    _fade = Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, FADE_IN_TIME).SetUpdate(true).SetTarget(g);
  }
  if (TransitionCanvas::instance) TransitionCanvas::instance->ActivateTransition(false, false);
  OnSetVisible.Raise();
  if (GameObject* r = pcReminder.Get()) r->SetActive(true);
}
