/*
 * Resizes a rectangle to the minimum or preferred size that LayoutUtility reports, one axis at a
 * time; an unconstrained axis keeps its size, and without a RectTransform nothing happens.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::SetLayout() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  auto fit = [rt](FitMode mode, RectAxis axis) {
    if (mode == FitMode::unconstrained) return;
    float size = mode == FitMode::minSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
  };
  // Width first: a wrapped text's height depends on it.
  fit(horizontalFit, RectAxis::horizontal);
  fit(verticalFit, RectAxis::vertical);
}

}  // namespace engine::ui
