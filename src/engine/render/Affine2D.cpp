/*
 * Reads the map off three transformed points: the origin gives the translation, the unit points
 * less the origin its columns.
 */
#include "engine/render/Affine2D.h"

#include "engine/core/Transform.h"

namespace engine {

Affine2D Affine2D::FromTransform(const Transform& t) {
  Vector2 o = t.TransformPoint({0, 0, 0});
  Vector2 x = t.TransformPoint({1, 0, 0});
  Vector2 y = t.TransformPoint({0, 1, 0});
  return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
}

}  // namespace engine
