#pragma once
#include <string>

#include "engine/render/TextStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

// Text laid out in the element's rectangle by the engine's typesetter: wrapped at its width,
// aligned in it, rich-text tags (<color>, <size>, <b>) honoured. Sizes are canvas units, so text
// scales with the canvas and is rasterised at the pixel size it is shown at. With bestFit the
// font shrinks (down to minFontSize, up to maxFontSize) until the text fits the rectangle, which
// keeps long translations inside their buttons.
class Text : public Graphic, public ILayoutElement {
 public:
  static constexpr Color DEFAULT_COLOR = Color::FromRGB(0x323232);

  Text() { _color = DEFAULT_COLOR; }

  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

  // Every text's size is multiplied by this (a player's larger-text setting). A text grows only
  // as far as its rectangle holds it (never below fontSize, words never split), so larger text
  // does not run over its neighbours; its preferred size asks for the whole growth.
  static inline float sizeScale = 1;

  std::string font = "Comfortaa";
  float fontSize = 36;
  bool bold = false;
  TextAlignH alignH = TextAlignH::center;
  TextAlignV alignV = TextAlignV::middle;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1;
  bool bestFit = false;
  float minFontSize = 10;
  float maxFontSize = 40;

  // The look the text is drawn with (best fit applied), colour without tint or group alpha.
  TextStyle style() const;
  float currentFontSize() const;
  // Size of the laid-out text in canvas units, wrapped at wrapWidth when that is > 0.
  Vector2 Measure(float wrapWidth = 0) const;

  float GetMinWidth() const override { return 0; }
  float GetMinHeight() const override { return 0; }
  float GetPreferredWidth() const override;
  float GetPreferredHeight() const override;  // wrapped at the rectangle's current width

 protected:
  void PopulateDraw(DrawList& list, const UIDrawState& state) override;

 private:
  TextStyle StyleAt(float size) const;
  float BestFitSize() const;
  float GrownSize() const;
  // The largest size in [min, max] at which the text fits its rectangle (whole sizes for best fit,
  // which asks for them; else to a tenth of a unit), kept until the text or the box changes.
  float LargestFittingSize(float min, float max, bool wholeSizes) const;
  bool FitsBox(float size, Vector2 box, bool keepWords, float pixelsPerUnit) const;
  // Screen pixels per canvas unit where the text is shown (1 without a canvas).
  float PixelsPerUnit() const;

  std::string _text;
  struct FitCache {
    std::string text, font;
    float width = -1, height = -1, min = 0, max = 0, lineSpacing = 0, pixelsPerUnit = 0;
    bool bold = false, wrap = false, richText = false, wholeSizes = false;
    float size = 0;
  };
  mutable FitCache _fit;
};

}  // namespace engine::ui
