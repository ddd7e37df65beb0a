#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

enum class FitMode { unconstrained, minSize, preferredSize };

// Sizes its own rectangle to what its content asks for (a text's size, a layout group's total),
// per axis; the layout pass runs it before the element's children are placed.
class ContentSizeFitter : public UIBehaviour {
 public:
  FitMode horizontalFit = FitMode::unconstrained;
  FitMode verticalFit = FitMode::unconstrained;

  void Awake() override { RequireRectTransform(); }
  // Resizes now (the layout pass does it every frame).
  void SetLayout();
};

}  // namespace engine::ui
