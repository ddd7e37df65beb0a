#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

enum class ScaleMode { constantPixelSize, scaleWithScreenSize };
enum class ScreenMatchMode { matchWidthOrHeight, expand, shrink };

// Sets its canvas's scale factor from the screen size, so a layout made for the reference
// resolution fits other screens. matchWidthOrHeight blends (in log space) between fitting the
// width (0) and the height (1); expand keeps the whole reference area visible (the canvas is at
// least the reference size in both directions), shrink the reverse.
class CanvasScaler : public UIBehaviour {
 public:
  static constexpr Vector2 DEFAULT_REFERENCE_RESOLUTION{1080, 1920};  // the game's portrait layout

  ScaleMode uiScaleMode = ScaleMode::scaleWithScreenSize;
  float scaleFactor = 1;  // constantPixelSize
  Vector2 referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::matchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;

  float ComputeScaleFactor(Vector2 screenSize) const;

  void OnEnable() override;
};

}  // namespace engine::ui
