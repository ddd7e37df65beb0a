#pragma once
#include <functional>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The sizes an element asks for, over the ILayoutElement components of its object.
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, RectAxis axis);
  static float GetPreferredSize(const RectTransform& rect, RectAxis axis);  // never below the minimum
  static float GetFlexibleSize(const RectTransform& rect, RectAxis axis);
  static float GetLayoutProperty(const RectTransform& rect, const std::function<float(const ILayoutElement&)>& property,
                                 float defaultValue);
  // Whether a live component of the object asks to be left out of layout.
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine::ui
