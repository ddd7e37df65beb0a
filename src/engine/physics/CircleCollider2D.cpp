/*
 * Builds one Box2D circle in body space, its radius scaled by the longer of the matrix's two axes;
 * a changed radius only marks the shape for rebuilding.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  if (_radius == radius) return;
  _radius = radius;
  MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(const ShapeMatrix& m, PhysicsShapeList& out) const {
  float scale = std::max(Vector2{m.a, m.b}.magnitude(), Vector2{m.c, m.d}.magnitude());
  float r = std::fabs(_radius) * scale;
  // The negated test also turns away NaN.
  if (!(r > 0.0f) || !std::isfinite(r)) return;
  Vector2 centre = m.Apply(offset());
  b2CircleShape circle;
  circle.m_p = {centre.x, centre.y};
  circle.m_radius = r;
  out.circles.push_back(circle);
}

}  // namespace engine
