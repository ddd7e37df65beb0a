/*
 * Finds the size an object asks for by polling its live layout components through one shared
 * routine, GetLayoutProperty, which the size getters call with the property they want. With no
 * answer the getters fall back to 0.
 */
#include "engine/ui/LayoutUtility.h"

#include <climits>

#include "engine/core/GameObject.h"

namespace engine::ui {

float LayoutUtility::GetLayoutProperty(const RectTransform& rect,
                                       const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue) {
  float value = defaultValue;
  int best = INT_MIN;
  for (auto& c : rect.gameObject().components()) {
    if (!c->isActiveAndEnabled() || c->isDestroyPending()) continue;
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (!e || e->IgnoresLayout()) continue;
    int priority = e->GetLayoutPriority();
    // Compared with the best priority that has answered so far, not the highest one present.
    if (priority < best) continue;
    float v = property(*e);
    // No opinion leaves best alone, so lower priorities still count. An Image preferring 128 at
    // priority 0 loses to a LayoutElement saying 50 at priority 1, but stands if that says -1.
    if (v < 0) continue;
    if (priority > best) {
      value = v;
      best = priority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, RectAxis axis) {
  if (axis == RectAxis::horizontal) return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.GetMinWidth(); }, 0);
  return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.GetMinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, RectAxis axis) {
  float p = axis == RectAxis::horizontal
                ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.GetPreferredWidth(); }, 0)
                : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.GetPreferredHeight(); }, 0);
  // A preferred 40 with a minimum of 60 gives 60, so layout code can rely on min <= preferred.
  float m = GetMinSize(rect, axis);
  return p > m ? p : m;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, RectAxis axis) {
  if (axis == RectAxis::horizontal)
    return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.GetFlexibleWidth(); }, 0);
  return GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.GetFlexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  for (auto& c : rect.gameObject().components()) {
    if (!c->isActiveAndEnabled() || c->isDestroyPending()) continue;
    // One such component takes out the whole object, whereas GetLayoutProperty only skips that
    // component's own answers.
    if (auto* e = dynamic_cast<const ILayoutElement*>(c.get()); e && e->IgnoresLayout()) return true;
  }
  return false;
}

}  // namespace engine::ui
