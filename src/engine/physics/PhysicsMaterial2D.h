#pragma once

namespace engine {

// Surface response of a collider. Box2D mixes two colliders as sqrt(friction a * friction b) and
// the larger bounciness.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
  constexpr bool operator==(const PhysicsMaterial2D&) const = default;
};

}  // namespace engine
