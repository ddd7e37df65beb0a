#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"

// Drives one property of its object by a curve over game time: a breathing scale, a bob, a sway.
class Pulse : public engine::Behaviour {
 public:
  enum class PulseType { scale = 0, localY = 1, localX = 2, rot = 3 };

  engine::AnimationCurve animationCurve;
  PulseType pulseType = PulseType::scale;

  void Update() override;
};
