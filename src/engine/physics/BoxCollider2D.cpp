#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Below this a side is gone (a block scaled to nothing): no shape rather than a Box2D failure.
constexpr float MIN_EXTENT = 0.001f;
}  // namespace

void BoxCollider2D::SetSize(Vector2 size) {
  if (_size == size) return;
  _size = size;
  MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(const ShapeMatrix& m, PhysicsShapeList& out) const {
  Vector2 ex{m.a, m.b}, ey{m.c, m.d};
  float lx = ex.magnitude() * std::fabs(_size.x), ly = ey.magnitude() * std::fabs(_size.y);
  if (!(lx >= MIN_EXTENT && ly >= MIN_EXTENT) || !std::isfinite(lx) || !std::isfinite(ly)) return;
  Vector2 centre = m.Apply(offset());
  b2PolygonShape box;
  if (std::fabs(Vector2::Dot(ex, ey)) <= 1e-6f * ex.magnitude() * ey.magnitude()) {
    box.SetAsBox(0.5f * lx, 0.5f * ly, {centre.x, centre.y}, std::atan2(ex.y, ex.x));
  } else {
    // Skewed by a rotated parent with uneven scale: the parallelogram itself.
    Vector2 hx = ex * (0.5f * _size.x), hy = ey * (0.5f * _size.y);
    Vector2 corners[4] = {centre - hx - hy, centre + hx - hy, centre + hx + hy, centre - hx + hy};
    b2Vec2 pts[4];
    for (int i = 0; i < 4; ++i) pts[i] = {corners[i].x, corners[i].y};
    if (!UsablePolygon(pts, 4)) return;
    box.Set(pts, 4);
  }
  out.polygons.push_back(box);
}

}  // namespace engine
