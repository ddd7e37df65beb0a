/*
 * Probes the four points one unit away and returns the direction opposite the deciding wall.
 */
#include "level/WallAlign.h"

#include "engine/physics/Physics2D.h"

engine::Vector2 AwayFromWall(engine::Vector2 position, engine::LayerMask groundLayer,
                             engine::LayerMask otherAlignedLayer) {
  engine::Vector2 d(0, 1);
  engine::Vector2 result(0, 1);
  for (int i = 0; i < 4; ++i) {
    if (engine::Physics2D::OverlapPoint(position + d, groundLayer)) {
      result = -d;
      // With ground above and left and an aligned piece below, down is replaced by right.
      if (!engine::Physics2D::OverlapPoint(position - d, otherAlignedLayer)) break;
    }
    d = engine::Vector2(-d.y, d.x);  // a quarter turn counter-clockwise: up, left, down, right
  }
  return result;
}
