/*
 * Works out how many screen pixels one canvas unit covers, from a fixed factor or by comparing the
 * screen with the reference resolution. Unusable sizes or factors fall back to 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine::ui {

void CanvasScaler::OnEnable() {
  // Sizes are right from the start for code that reads them before the first frame.
  if (auto* c = GetComponent<Canvas>(); c && c->isActiveAndEnabled()) c->UpdateCanvasRect();
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::constantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::expand:
      return std::min(sx, sy);
    case ScreenMatchMode::shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::matchWidthOrHeight:
      break;
  }
  float t = Mathf::Clamp01(matchWidthOrHeight);
  // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at t =
  // 0.5 give 1, where a plain average gives 1.25.
  return std::exp2(Mathf::Lerp(std::log2(sx), std::log2(sy), t));
}

}  // namespace engine::ui
