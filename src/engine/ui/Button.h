#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// A selectable that raises onClick when tapped (press and release on it without dragging away)
// or submitted from a controller or the keyboard while selected.
//   button->onClick += [this] { HandlePlay(); };
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Event<> onClick;

  // Clicks it in code, as a tap would (nothing happens when it is not interactable).
  void Press();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
};

}  // namespace engine::ui
