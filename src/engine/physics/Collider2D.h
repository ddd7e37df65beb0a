#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
struct PhysicsShapeList;

// Local-to-body mapping of a collider's own space (x' = a x + c y + tx, y' = b x + d y + ty).
struct ShapeMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  constexpr bool operator==(const ShapeMatrix&) const = default;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

// Base of the 2D colliders. A collider joins the nearest live Rigidbody2D on its object or its
// parents, or else gets a static body of its own. Its shape follows the object's scale and its
// offset from the body. Disabling it removes it from the world: no contacts, no query hits.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  Vector2 offset() const { return _offset; }
  void SetOffset(Vector2 offset);
  bool isTrigger() const { return _isTrigger; }
  void SetTrigger(bool trigger);
  const PhysicsMaterial2D& material() const { return _material; }
  void SetMaterial(const PhysicsMaterial2D& material);
  // One-way surface: contacts are kept only with things that meet it from the side its object's
  // up direction points to; whatever comes from elsewhere passes through until it is clear again.
  bool oneWay() const { return _oneWay; }
  void SetOneWay(bool oneWay);
  // A one-way surface holds what meets it with a contact normal leaning towards its up side and is
  // not rising through it faster than this (relative speed along its up).
  static constexpr float ONE_WAY_MIN_NORMAL_DOT = 1e-4f;
  static constexpr float ONE_WAY_MAX_RISE_SPEED = 0.01f;

  // The body this collider is a fixture of, null when it has a static body of its own.
  Rigidbody2D* attachedRigidbody() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;
  // In the world (enabled on an active object, with a non-degenerate shape).
  bool isInWorld() const {
    EnsureBuilt();
    return !_fixtures.empty();
  }
  // Whether the world point lies inside (on the boundary counts).
  bool OverlapPoint(Vector2 point) const;
  // World-space box around the shapes; zero at the transform's position while not in the world.
  void GetBounds(Vector2& min, Vector2& max) const;

  const std::vector<b2Fixture*>& fixtures() const {
    EnsureBuilt();
    return _fixtures;
  }
  // Increases with every entry into the world; orders colliders where the choice must not depend
  // on memory layout.
  std::uint32_t colliderId() const { return _id; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider2D() = default;
  // The shapes in body space, given the mapping from this collider's own space to the body's.
  virtual void BuildShapes(const ShapeMatrix& toBody, PhysicsShapeList& out) const = 0;
  // Shape parameters changed: rebuild before the next step or query.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;
  // Shapes are built lazily (before a step or a query); readers of them build first.
  void EnsureBuilt() const;

  Vector2 _offset;
  bool _isTrigger = false;
  bool _oneWay = false;
  PhysicsMaterial2D _material;

  // World bookkeeping, owned by PhysicsWorld.
  std::uint32_t _id = 0;
  bool _registered = false;
  bool _pending = false;
  size_t _index = 0;
  std::vector<b2Fixture*> _fixtures;
  b2Body* _ownBody = nullptr;        // the static body of a collider without Rigidbody2D
  Rigidbody2D* _home = nullptr;      // the Rigidbody2D it is a fixture of
  const Transform* _group = nullptr;  // the static group whose shared bodies hold it
  b2Body* _groupBody = nullptr;       // which of them
  ShapeMatrix _toBody;
  TransformWatch _watch;    // tells the world when this transform or one above it changes
  bool _syncDirty = false;  // listed for the world's next sync
};

}  // namespace engine
