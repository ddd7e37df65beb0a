#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

enum class ImageType { simple, sliced, filled };
enum class FillMethod { horizontal, vertical, radial360 };
// fillOrigin values per method.
enum class OriginHorizontal { left = 0, right = 1 };
enum class OriginVertical { bottom = 0, top = 1 };
enum class Origin360 { bottom = 0, right = 1, top = 2, left = 3 };

// A sprite (or, without one, a plain rectangle) in the element's rectangle, tinted by its colour.
// Sliced images keep the sprite's border at its own size and stretch the middle (rounded panels
// at any size); filled images show only fillAmount of the picture: a bar from one side, or a
// pie sweeping round the centre from fillOrigin, clockwise or not.
class Image : public Graphic, public ILayoutElement {
 public:
  SpritePtr sprite;
  ImageType type = ImageType::simple;
  bool preserveAspect = false;  // simple and filled: fit the sprite's shape inside the rectangle
  bool fillCenter = true;       // sliced: draw the middle
  FillMethod fillMethod = FillMethod::radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float pixelsPerUnitMultiplier = 1;  // sliced: larger values draw the border smaller

  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  // The sprite's size in canvas units.
  Vector2 NativeSize() const;
  void SetNativeSize();

  float GetMinWidth() const override { return 0; }
  float GetMinHeight() const override { return 0; }
  float GetPreferredWidth() const override { return NativeSize().x; }
  float GetPreferredHeight() const override { return NativeSize().y; }

 protected:
  void PopulateDraw(DrawList& list, const UIDrawState& state) override;

 private:
  Rect DrawingRect(const Rect& r) const;
  void DrawSimple(DrawItem& item, const Rect& r, Color c, const UIDrawState& state) const;
  void DrawSliced(DrawItem& item, const Rect& r, Color c, const UIDrawState& state) const;
  void DrawFilled(DrawItem& item, const Rect& r, Color c, const UIDrawState& state) const;
  float _fillAmount = 1;
};

}  // namespace engine::ui
