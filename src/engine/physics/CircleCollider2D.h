#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle; its world radius is radius times the larger of the object's world scales x and y.
class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius, Vector2 offset = {}) : _radius(radius) { SetOffset(offset); }

  float radius() const { return _radius; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(const ShapeMatrix& toBody, PhysicsShapeList& out) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace engine
