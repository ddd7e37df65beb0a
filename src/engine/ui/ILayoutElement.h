#pragma once

namespace engine::ui {

// What a layout group asks of an element: sizes in canvas units, a negative value meaning
// "no opinion". When several components of one object answer, the highest priority wins and,
// among equals, the largest value.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float GetMinWidth() const { return -1; }
  virtual float GetPreferredWidth() const { return -1; }
  virtual float GetFlexibleWidth() const { return -1; }
  virtual float GetMinHeight() const { return -1; }
  virtual float GetPreferredHeight() const { return -1; }
  virtual float GetFlexibleHeight() const { return -1; }
  virtual int GetLayoutPriority() const { return 0; }
  // Elements that ignore layout are left alone by groups and do not count in their sizes.
  virtual bool IgnoresLayout() const { return false; }
};

}  // namespace engine::ui
