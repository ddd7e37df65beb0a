#pragma once
#include "engine/core/Behaviour.h"

// Swings its object gently about its rest angle, so that a key looks alive while it can be used.
class Wobble : public engine::Behaviour {
 public:
  float amplitude = 0;  // degrees either way
  float period = 1;     // seconds of game time per swing

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float _restAngle = 0;
  float _phase = 0;
};
