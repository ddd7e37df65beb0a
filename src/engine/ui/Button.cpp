/*
 * Turns a left click or a submit into onClick through Press, which ignores it while the button is
 * inactive or not interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Raise();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) {
  // Press makes the same test, but a refused submit must not flash either.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Press();
  FlashPressed(colors.fadeDuration);
}

}  // namespace engine::ui
