#pragma once
#include <vector>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

enum class TextAnchor {
  upperLeft, upperCenter, upperRight,
  middleLeft, middleCenter, middleRight,
  lowerLeft, lowerCenter, lowerRight
};

// Lays its active children out in a row or a column, from the top-left inside the padding.
// With childControlWidth/Height it sets the children's sizes from what they ask for (min,
// preferred, flexible: see LayoutUtility), else it only places them at their own size.
// childForceExpand makes every child take an equal share of spare room. The group itself asks for
// the total of its children, so groups nest and a ContentSizeFitter can wrap one.
class HorizontalOrVerticalLayoutGroup : public UIBehaviour, public ILayoutElement {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::upperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  bool isVertical() const { return _vertical; }

  float GetMinWidth() const override { return Totals(0).min; }
  float GetPreferredWidth() const override { return Totals(0).preferred; }
  float GetFlexibleWidth() const override { return Totals(0).flexible; }
  float GetMinHeight() const override { return Totals(1).min; }
  float GetPreferredHeight() const override { return Totals(1).preferred; }
  float GetFlexibleHeight() const override { return Totals(1).flexible; }

  void Awake() override { RequireRectTransform(); }
  // Arranges the children now (the layout pass does it every frame).
  void SetLayout();

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
  void OnLayout() override { SetLayout(); }

 private:
  struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
  };
  std::vector<RectTransform*> RectChildren() const;
  Sizes ChildSizes(const RectTransform& child, int axis) const;
  Sizes Totals(int axis) const;
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  void SetChildrenAlongAxis(int axis);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

  bool _vertical;
};

}  // namespace engine::ui
