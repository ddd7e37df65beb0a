#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// An axis-aligned box in the object's space (turned and scaled with it).
class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vector2 size, Vector2 offset = {}) : _size(size) { SetOffset(offset); }

  Vector2 size() const { return _size; }
  void SetSize(Vector2 size);

 protected:
  void BuildShapes(const ShapeMatrix& toBody, PhysicsShapeList& out) const override;

 private:
  Vector2 _size{1, 1};
};

}  // namespace engine
