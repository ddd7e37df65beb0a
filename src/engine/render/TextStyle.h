#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"

namespace engine {

enum class TextAlignH { left, center, right };
enum class TextAlignV { top, middle, bottom };

// How a text looks. Sizes are in points: pointsPerUnit of them make one local unit of the text's
// object, and the text is rasterised at the pixel size it is seen at, so it stays sharp.
struct TextStyle {
  std::string font = "Comfortaa";  // family; glyphs it lacks come from DejaVu Sans
  float fontSize = 36;
  bool bold = false;
  Color color = Color::white();  // colour of text outside <color> tags
  TextAlignH horizontal = TextAlignH::center;
  TextAlignV vertical = TextAlignV::middle;
  bool wrap = true;       // break lines at the box width, when the box has one
  bool richText = true;   // <color=#RRGGBB[AA]>, <size=N>, <b> tags
  float lineSpacing = 1;  // multiple of the font's line height
};

// A text to draw, as the draw list carries it: laid out at each camera's pixel scale.
struct TextBlock {
  std::string text;
  TextStyle style;
  // The box in local units, placed with its pivot (0..1 from the bottom-left) at the local origin.
  // A zero width means no wrapping: lines are as long as they need, aligned on the origin.
  Vector2 boxSize{0, 0};
  Vector2 boxPivot{0.5f, 0.5f};
  float pointsPerUnit = 100;
  Affine2D toWorld;  // local units to world units (or to screen pixels for screen-space items)
};

}  // namespace engine
