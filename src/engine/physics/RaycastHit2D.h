#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// Result of a ray or circle cast; false (collider null) when nothing was hit.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;     // on the surface of the hit collider
  Vector2 normal;    // surface normal at the point, pointing back towards the caster
  Vector2 centroid;  // centre of the cast shape at the moment of the hit (the point, for rays)
  float distance = 0;
  float fraction = 0;  // distance / the cast's length

  explicit operator bool() const { return collider != nullptr; }
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
};

}  // namespace engine
