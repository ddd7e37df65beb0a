#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

// A world page stops drawing its buttons once it is about a page away from the visible area.
class HideLevelsOffScreen : public engine::Behaviour {
 public:
  float hideDistanceInScreenWidths = 0.99f;
  engine::Ref<engine::ui::Canvas> canvas;  // the page's own canvas
  engine::Ref<engine::ui::RectTransform> wideScreenToggle;  // the visible area

  // The page's distance from the visible area, in page widths, as last measured.
  float distance() const { return _distance; }
  void LateUpdate() override;

 private:
  std::array<engine::Vector3, 4> _corners{};
  std::array<engine::Vector3, 4> _refCorners{};
  float _distance = 0;
};
