/*
 * Measures and places children one axis at a time, 0 for x and 1 for y. Totals adds the children
 * up along the stacking axis and takes the largest across it; parent groups read that result, and
 * SetChildrenAlongAxis shares out space by it. Both go through RectChildren and ChildSizes, so
 * measuring and placing agree on which children count and what they ask for.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

namespace {
float At(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
RectAxis Axis(int a) { return a == 0 ? RectAxis::horizontal : RectAxis::vertical; }
}  // namespace

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::RectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* c : transform().children()) {
    if (!c->gameObject().activeInHierarchy()) continue;
    auto* rt = c->gameObject().GetComponent<RectTransform>();
    if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
    out.push_back(rt);
  }
  if (reverseArrangement) std::reverse(out.begin(), out.end());
  return out;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                                                   int axis) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  Sizes s;
  if (!control) {
    // A child the group does not size counts at its own size for both values, so it takes no part
    // in shrinking.
    s.min = s.preferred = At(child.sizeDelta(), axis);
  } else {
    s.min = LayoutUtility::GetMinSize(child, Axis(axis));
    s.preferred = LayoutUtility::GetPreferredSize(child, Axis(axis));
    s.flexible = LayoutUtility::GetFlexibleSize(child, Axis(axis));
  }
  // Raises the share to at least 1, so a child with none joins in, while one that asks for 3 still
  // gets three times as much.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  Sizes t{pad, pad, 0};
  // True on the cross axis: x for a column, y for a row.
  bool alongOther = _vertical ^ (axis == 1);
  auto children = RectChildren();
  for (RectTransform* c : children) {
    Sizes s = ChildSizes(*c, axis);
    if (alongOther) {
      t.min = std::max(s.min + pad, t.min);
      t.preferred = std::max(s.preferred + pad, t.preferred);
      t.flexible = std::max(s.flexible, t.flexible);
    } else {
      t.min += s.min + spacing;
      t.preferred += s.preferred + spacing;
      t.flexible += s.flexible;
    }
  }
  // The loop added a gap after each child, one too many. Children of 50 and 30 with spacing 10 and
  // padding 20 give 20 + 60 + 40 - 10 = 110. An empty group asks for its padding alone.
  if (!alongOther && !children.empty()) {
    t.min -= spacing;
    t.preferred -= spacing;
  }
  t.preferred = std::max(t.min, t.preferred);
  return t;
}

float HorizontalOrVerticalLayoutGroup::AlignmentOnAxis(int axis) const {
  // The enum runs in rows of three, so its order matters: lowerCenter is 7, giving 7 % 3 = 1 or
  // 0.5 across, and 7 / 3 = 2 or 1 down.
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  RectTransform* rt = rectTransform();
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = rt ? At(rt->size(), axis) : 0;
  // With 200 available, 120 required and centre alignment, the content starts 40 past the padding.
  // If the content is too big the offset turns negative, and centred content spills over both
  // sides.
  return (axis == 0 ? padding.left : padding.top) + (available - required) * AlignmentOnAxis(axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  // Vertical positions are insets from the top edge, so they grow downwards.
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::left : RectEdge::top, pos, size);
}

void HorizontalOrVerticalLayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::left : RectEdge::top, pos, At(child.sizeDelta(), axis));
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float size = At(rt->size(), axis);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float alignment = AlignmentOnAxis(axis);
  bool alongOther = _vertical ^ (axis == 1);
  auto children = RectChildren();
  if (alongOther) {
    float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* c : children) {
      Sizes s = ChildSizes(*c, axis);
      // With 180 inside the padding, a child preferring 100 gets 100, or 180 if it is flexible; a
      // minimum of 200 wins over both. Taking the maximum with s.min keeps the upper bound from
      // falling below the lower one, which std::clamp requires.
      float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(size, s.min) : std::max(s.preferred, s.min));
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*c, axis, start, required);
      } else {
        float offsetInCell = (required - At(c->sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(*c, axis, start + offsetInCell);
      }
    }
    return;
  }
  Sizes total = Totals(axis);
  float pos = axis == 0 ? padding.left : padding.top;
  float flexMultiplier = 0;
  float surplus = size - total.preferred;
  if (surplus > 0) {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // With no child to take the surplus, the whole block is moved by the alignment. StartOffset
    // adds the padding itself, so it is taken off here. Otherwise a surplus of 60 over a flexible
    // total of 3 gives 20 per unit.
    if (total.flexible == 0)
      pos = StartOffset(axis, total.preferred - pad);
    else
      flexMultiplier = surplus / total.flexible;
  }
  float minMaxLerp = 0;
  // Short of the preferred total, children shrink by one common fraction: for totals of 100 and
  // 200 in a size of 150 it is 0.5, so a child asking for 20 to 60 gets 40. Below the minimum
  // total it stays 0 and the children overflow.
  if (total.min != total.preferred) minMaxLerp = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
  for (RectTransform* c : children) {
    Sizes s = ChildSizes(*c, axis);
    float childSize = Mathf::Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
    if (control) {
      SetChildAlongAxis(*c, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - At(c->sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(*c, axis, pos + offsetInCell);
    }
    // Advances by the cell, not by the child's own size, which may differ when the group does not
    // control it.
    pos += childSize + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  // Widths go first, so heights that depend on them are asked for after they are set.
  SetChildrenAlongAxis(0);
  SetChildrenAlongAxis(1);
}

}  // namespace engine::ui
