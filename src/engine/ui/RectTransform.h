#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class Transform;
}

namespace engine::ui {

class Canvas;

enum class RectAxis { horizontal = 0, vertical = 1 };
enum class RectEdge { left, right, bottom, top };

// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of the
// parent's rectangle, min and max), a pivot (0..1 over its own rectangle), the anchored position
// (pivot relative to the anchors' reference point) and the size delta (size beyond the anchors'
// span), all in canvas units.
//
// The object's engine Transform stays the truth for rotation, scale and world placement: this
// component writes the Transform's local x and y from the anchors and anchored position, and
// picks up moves made on the Transform directly (a tween of localPosition, SetPosition) as a new
// anchored position. So code may move an element either way, and when the parent's rectangle
// changes (another screen size) the element follows its anchors. Under a screen-space canvas,
// world units are screen pixels (origin bottom-left, y up).
class RectTransform : public Component {
 public:
  // A new object with a RectTransform under parent, centred on its anchors.
  static RectTransform* Create(std::string name, Transform* parent = nullptr, bool active = true);
  static RectTransform* Create(std::string name, RectTransform* parent, bool active = true);

  Vector2 anchorMin() const { return _anchorMin; }
  Vector2 anchorMax() const { return _anchorMax; }
  Vector2 pivot() const { return _pivot; }
  Vector2 sizeDelta() const { return _sizeDelta; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right one.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Fills the parent's rectangle, inset by the given offsets (left/bottom and right/top, positive inwards).
  void Stretch(Vector2 insetMin = {0, 0}, Vector2 insetMax = {0, 0});

  // The rectangle in local units relative to the pivot (x, y is its lower-left corner).
  Rect rect() const;
  Vector2 size() const;
  // Size of the parent's rectangle; zero without a parent RectTransform.
  Vector2 parentSize() const;
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors to one edge of the parent, inset from it, with a size along that axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // Corners bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> GetLocalCorners() const;
  std::array<Vector2, 4> GetWorldCorners() const;
  // In screen pixels; the same as world corners under a screen-space canvas.
  std::array<Vector2, 4> GetScreenCorners() const;
  // Bounding box of the screen corners.
  Rect screenRect() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // The screen point in this rectangle's local units; false when no camera sees the canvas.
  bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const;

  RectTransform* parentRect() const;
  // Nearest canvas on this object or above it.
  Canvas* canvas() const;

  // Brings the Transform in line with the layout data (the layout pass calls this every frame).
  void Sync();

  void Awake() override;

 private:
  Vector2 AnchorReference() const;
  void ApplyPosition();
  void ShapeChanged();
  void SyncChildren();

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100, 100};
  Vector2 _anchoredPosition{0, 0};
  Vector2 _drivenLocal{0, 0};  // the local x, y this component last wrote
  bool _driven = false;
};

}  // namespace engine::ui
