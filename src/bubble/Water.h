#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

// A water volume: a collider on the water layer. The bubble swims while its centre is inside and
// is pushed by the current. (The stream particles belong with the other water visuals.)
class Water : public engine::Behaviour {
 public:
  float particleFreq = 0;  // seconds between stream particles
  float current = 0;       // strength along the object's up direction; 0 for still water

  // The current as a force: the object's world up times `current`.
  engine::Vector2 GetCurrent() const;
};
