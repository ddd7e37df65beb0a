#include "engine/render/SpriteMask.h"

#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"

namespace engine {

std::array<Vector2, 4> SpriteMask::WorldQuad() const {
  if (!sprite) return {};
  Vector2 size = sprite->size();
  Vector2 lo{-sprite->pivot().x * size.x, -sprite->pivot().y * size.y};
  Vector2 hi = lo + size;
  Affine2D m = Affine2D::FromTransform(transform());
  return {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
}

}  // namespace engine
