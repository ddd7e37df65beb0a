#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

// Sits beside the first world page: pulling the pages far enough past it backs out of the
// selection, without a transition. Fires once until it has gone back out of view.
class SwipeToNextLevel : public engine::Behaviour {
 public:
  static constexpr float TRIGGER_WIDTH = 0.3f;  // of the visible width, from its left edge
  // The visible area; the window rule would fire at rest on a wide window, where the pages sit in
  // a column in the middle.
  engine::Ref<engine::ui::RectTransform> visibleArea;

  bool isTriggered() const { return _isTriggered; }
  void LateUpdate() override;

 private:
  bool _isTriggered = false;
};
