#pragma once
#include "bubble/ShotTimeManager.h"
#include "engine/core/Behaviour.h"

// Drives the animator on its object by the chosen clock, so an animation can slow down with the
// aiming, ignore it, or run against it, and stops while time is stopped.
class AnimationTime : public engine::Behaviour {
 public:
  TimeScaleResponse animationTimeScale = TimeScaleResponse::regular;

  void OnEnable() override;
};
