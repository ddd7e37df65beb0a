/*
 * Turns a click on the button beside it into a call to the pause panel's Leave, staying subscribed
 * from Awake until OnDestroy.
 */
#include "menus/BgButton.h"

#include "engine/ui/Button.h"
#include "menus/PauseAnimation.h"

using namespace engine;

void BgButton::Awake() {
  if (auto* b = GetComponent<ui::Button>()) {
    _button = Ref<ui::Button>(b);
    _clickToken = b->onClick.Subscribe([this] { Click(); });
  }
}

void BgButton::OnDestroy() {
  if (ui::Button* b = _button.Get()) b->onClick.Unsubscribe(_clickToken);
}

void BgButton::Click() {
  if (PauseAnimation* panel = pauseAnimation.Get()) panel->Leave();
}
