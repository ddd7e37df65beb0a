#pragma once
#include <array>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { simple, sliced };

// Draws a sprite at the object's transform, its pivot on the object's position.
class SpriteRenderer : public Renderer {
 public:
  SpritePtr sprite;
  Color color = Color::white();  // multiplies the sprite's pixels, alpha included
  bool flipX = false;            // mirrors about the pivot
  bool flipY = false;
  // Sliced: the sprite's border stays unscaled and the middle stretches to `size` (local units).
  SpriteDrawMode drawMode = SpriteDrawMode::simple;
  Vector2 size{1, 1};
  BlendMode blend = BlendMode::alpha;

  // Size in local units: the sprite's, or `size` when sliced.
  Vector2 localSize() const;
  // Corners of the drawn rectangle in world units, counter-clockwise from the bottom-left (unflipped).
  std::array<Vector2, 4> WorldCorners() const;

 protected:
  void Draw(DrawList& list) override;
};

}  // namespace engine
