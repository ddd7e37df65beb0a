#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture.h"

namespace engine {

// A laid-out text as a picture. Pixels are layout pixels: pixelsPerPoint of them per point.
struct TextImage {
  TexturePtr texture;  // null when nothing shows (empty text, no font)
  int width = 0, height = 0;
  Vector2 offset;  // the picture's top-left from the box's top-left, in pixels, y down
  float pixelsPerPoint = 1;
  Vector2 contentSize;  // widest line and total line height, in pixels
  int lineCount = 0;
};

// Lays text out in lines (explicit breaks, and word wrap at the box width) and rasterises it with
// SDL_ttf: each run in its own font size and colour, glyphs missing from the family taken from
// the fallback font, lines aligned in the box.
class Typesetter {
 public:
  // boxWidth/boxHeight in pixels; 0 width: no wrapping, lines aligned on x = 0; 0 height: the
  // block is aligned on y = 0.
  static TextImage Render(const std::string& text, const TextStyle& style, float pixelsPerPoint, float boxWidth,
                          float boxHeight);
  // Size in points of the laid-out text, wrapped at maxWidth points when that is > 0, as laid out
  // at pixelsPerPoint (glyphs are hinted at their pixel size, so a small text drawn on a small
  // screen takes a little more or less room than the same text measured at one pixel a point).
  static Vector2 Measure(const std::string& text, const TextStyle& style, float maxWidth = 0,
                         float pixelsPerPoint = 1);
};

}  // namespace engine
