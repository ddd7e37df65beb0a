#pragma once
#include <array>
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// One point of a contact, as seen by the receiver of the callback.
struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;          // from the other collider towards the receiver's collider
  float separation = 0;    // negative when overlapping
  float normalImpulse = 0;
  float tangentImpulse = 0;
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;     // body of the other collider, null for a bodiless one
};

// What OnCollisionEnter2D/Exit2D receive. As in the engine the content was written for, the
// naming is from the receiver's side: `collider` is the one that was hit, `otherCollider` is ours.
struct Collision2D {
  Collider2D* collider = nullptr;           // the other collider
  Collider2D* otherCollider = nullptr;      // the receiver's collider
  Rigidbody2D* rigidbody = nullptr;         // the other collider's body (null when it has none)
  Rigidbody2D* otherRigidbody = nullptr;    // the receiver's body
  Vector2 relativeVelocity;                 // other body's velocity minus ours, from before the step
  std::array<ContactPoint2D, 2> points{};
  int contactCount = 0;                     // 0 on exit

  std::span<const ContactPoint2D> contacts() const { return {points.data(), static_cast<size_t>(contactCount)}; }
  const ContactPoint2D& GetContact(int index) const { return points.at(static_cast<size_t>(index)); }
  GameObject& gameObject() const;  // the other collider's object
  Transform& transform() const;
};

}  // namespace engine
