#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A simple polygon (convex or not, either winding) in the object's space. A convex outline of up
// to 8 points is one Box2D shape; anything else is cut into triangles.
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D();
  explicit PolygonCollider2D(std::vector<Vector2> points) { SetPoints(std::move(points)); }

  const std::vector<Vector2>& points() const { return _points; }
  // Fewer than 3 points, or an outline without area, is logged and leaves the collider empty.
  void SetPoints(std::vector<Vector2> points);

 protected:
  void BuildShapes(const ShapeMatrix& toBody, PhysicsShapeList& out) const override;

 private:
  std::vector<Vector2> _points;
};

}  // namespace engine
