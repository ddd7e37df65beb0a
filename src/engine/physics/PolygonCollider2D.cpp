/*
 * Turns an outline of points into Box2D polygons in body space. SetPoints stores the outline and
 * marks the shape dirty; BuildShapes transforms the points, puts them in counter-clockwise order
 * and emits either one convex polygon or a set of triangles. IsConvex and Triangulate rely on that
 * order, so the reversal has to come before them. An outline that yields nothing usable adds
 * nothing to the list.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); }

float SignedArea(const std::vector<b2Vec2>& p) {
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) area += b2Cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * area;
}

// Corners that go straight on count as convex, so extra points along an edge don't force a split
// into triangles.
bool IsConvex(const std::vector<b2Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0.0f) return false;
  return true;
}

// Points on an edge count as inside, so an outline point that merely touches a candidate ear
// blocks it.
bool InTriangle(b2Vec2 q, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  return Cross(a, b, q) >= 0.0f && Cross(b, c, q) >= 0.0f && Cross(c, a, q) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::array<b2Vec2, 3>> Triangulate(std::vector<b2Vec2> p) {
  std::vector<std::array<b2Vec2, 3>> out;
  // Each round removes one point or leaves the loop, so this is only a backstop: 5 points allow 33
  // rounds where 2 are enough.
  size_t guard = p.size() * p.size() + 8;
  while (p.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < p.size(); ++i) {
      b2Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      if (Cross(a, b, c) <= 0.0f) continue;
      bool empty = true;
      // Corners are compared by value, so a repeated copy of a, b or c doesn't block the ear.
      for (const b2Vec2& q : p)
        if (!(q == a) && !(q == b) && !(q == c) && InTriangle(q, a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple; keep what was found
  }
  if (p.size() == 3) out.push_back({p[0], p[1], p[2]});
  return out;
}

}  // namespace

PolygonCollider2D::PolygonCollider2D() : _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  if (points.size() < 3) {
    LogError("PolygonCollider2D needs at least 3 points", this);
    points.clear();
  }
  _points = std::move(points);
  MarkShapeDirty();
}

void PolygonCollider2D::BuildShapes(const ShapeMatrix& m, PhysicsShapeList& out) const {
  if (_points.size() < 3) return;
  std::vector<b2Vec2> p;
  p.reserve(_points.size());
  for (Vector2 v : _points) {
    Vector2 w = m.Apply(v + offset());
    if (!std::isfinite(w.x) || !std::isfinite(w.y)) return;
    p.push_back({w.x, w.y});
  }
  float area = SignedArea(p);
  if (std::fabs(area) <= b2_linearSlop * b2_linearSlop) return;
  // The sign is taken after the transform, so winding flipped by a mirroring matrix is put right
  // here too.
  if (area < 0) std::reverse(p.begin(), p.end());
  if (p.size() <= b2_maxPolygonVertices && IsConvex(p)) {
    if (UsablePolygon(p.data(), static_cast<int>(p.size()))) {
      b2PolygonShape shape;
      shape.Set(p.data(), static_cast<int>(p.size()));
      out.polygons.push_back(shape);
    }
    return;
  }
  for (const auto& tri : Triangulate(p)) {
    if (!UsablePolygon(tri.data(), 3)) continue;
    b2PolygonShape shape;
    shape.Set(tri.data(), 3);
    out.polygons.push_back(shape);
  }
}

}  // namespace engine
