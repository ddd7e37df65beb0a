#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// Look of a generated shape. Sizes are in world units; the picture has pixelsPerUnit ×
// SpriteCache::resolutionFactor pixels per unit.
struct ShapeStyle {
  Color fill = Color::white();
  Color outline = Color::clear();
  float outlineWidth = 0;  // world units, inside the shape's edge
  float pixelsPerUnit = 100;
  Vector2 pivot{0.5f, 0.5f};
};

// Sprites made in code: from pixels, or shapes drawn with antialiased edges (exact coverage from
// the distance to the outline, so edges are smooth at any size).
class ProceduralSprites {
 public:
  // From width × height RGBA bytes, rows from the top; null (and an error) when the size is wrong.
  static SpritePtr FromPixels(int width, int height, const std::vector<std::uint8_t>& rgba, float pixelsPerUnit = 100,
                              Vector2 pivot = {0.5f, 0.5f}, FilterMode filter = FilterMode::bilinear);
  // One world unit square of a colour (the usual white sprite to tint).
  static SpritePtr SolidColor(Color color = Color::white(), Vector2 size = {1, 1}, float pixelsPerUnit = 8);
  // Its border is the corner radius, so it also draws sliced at any size.
  static SpritePtr RoundedRectangle(Vector2 size, float radius, const ShapeStyle& style = {});
  static SpritePtr Circle(float diameter, const ShapeStyle& style = {});
  // A round dot fading out from the middle, for particles; one unit across.
  static SpritePtr SoftDot(int pixels = 64, Color color = Color::white());
};

}  // namespace engine
