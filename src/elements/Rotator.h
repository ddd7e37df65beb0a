#pragma once
#include "bubble/ShotTimeManager.h"
#include "engine/core/Behaviour.h"

// Spins its object about the screen normal on the clock it chooses.
class Rotator : public engine::Behaviour {
 public:
  float angularVelocity = 0;  // degrees per second, counter-clockwise
  TimeScaleResponse timeScaleResponse = TimeScaleResponse::regular;

  void Update() override;
};
