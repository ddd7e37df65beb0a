#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

// Limits masked renderers (maskInteraction visibleInsideMask) to the rectangle of its sprite as
// placed by this object's transform. The sprite's alpha is not looked at: the rectangle is the
// mask, which both back ends can cut exactly. It draws nothing itself.
class SpriteMask : public Component {
 public:
  SpritePtr sprite;

  // Corners of the sprite's rectangle in world units, counter-clockwise from the bottom-left.
  std::array<Vector2, 4> WorldQuad() const;
};

}  // namespace engine
