/*
 * Keeps a collider's settings and its membership in the physics world in step. A setter that
 * really changes something stores the value and marks the shape dirty, which queues the collider
 * with the world if it is registered there. Nothing is rebuilt at that moment: accessors go
 * through EnsureBuilt, and the geometric tests call PrepareQuery, before they read the fixtures.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider2D::~Collider2D() {
  // Find may return null here, for instance once the world is gone, and then there is nothing to
  // leave.
  if (_registered)
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this, true);
}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider2D::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

void Collider2D::MarkShapeDirty() {
  if (!_registered) return;
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->MarkPending(this);
}

void Collider2D::SetOffset(Vector2 offset) {
  if (_offset == offset) return;
  _offset = offset;
  MarkShapeDirty();
}

void Collider2D::SetTrigger(bool trigger) {
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  MarkShapeDirty();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
  if (_material == material) return;
  _material = material;
  MarkShapeDirty();
}

void Collider2D::SetOneWay(bool oneWay) {
  if (_oneWay == oneWay) return;
  _oneWay = oneWay;
  MarkShapeDirty();
}

void Collider2D::EnsureBuilt() const {
  // With nothing pending, a read costs just two flag tests.
  if (_registered && _pending)
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Flush();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  EnsureBuilt();
  return _home;
}

const std::string& Collider2D::tag() const { return gameObject().tag(); }
bool Collider2D::CompareTag(const std::string& t) const { return gameObject().CompareTag(t); }

bool Collider2D::OverlapPoint(Vector2 point) const {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w || !_registered) return false;
  w->PrepareQuery();
  for (const b2Fixture* f : _fixtures)
    if (f->TestPoint({point.x, point.y})) return true;
  return false;
}

void Collider2D::GetBounds(Vector2& min, Vector2& max) const {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (w && _registered) w->PrepareQuery();
  if (_fixtures.empty()) {
    min = max = transform().position();
    return;
  }
  b2AABB box;
  bool first = true;
  for (const b2Fixture* f : _fixtures) {
    b2AABB a;
    f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), 0);
    if (f->GetType() == b2Shape::e_polygon) {
      // Box2D pads polygons by their collision skin; bounds are of the shape itself.
      b2Vec2 skin{b2_polygonRadius, b2_polygonRadius};
      // A box from -0.5 to 0.5 comes back as -0.5 - r to 0.5 + r; moving both bounds inwards by r
      // restores it.
      a.lowerBound += skin;
      a.upperBound -= skin;
    }
    // b2AABB starts uninitialised, so the first box is copied and later ones are merged into it.
    if (first) box = a;
    else box.Combine(a);
    first = false;
  }
  min = {box.lowerBound.x, box.lowerBound.y};
  max = {box.upperBound.x, box.upperBound.y};
}

}  // namespace engine
