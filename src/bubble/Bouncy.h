#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

// A face the bubble cannot stick to: hits within inAngleFromDirection of `direction` rebound by
// the colliders' own physical response.
class Bouncy : public engine::Behaviour {
 public:
  engine::Event<> OnBouncy;                  // raised by the bubble when it bounces off this object
  engine::Vector2 direction{0, -1};          // outward normal of the bouncing face
  float inAngleFromDirection = 90;           // degrees
};
