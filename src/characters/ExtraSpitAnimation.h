#pragma once
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

// Keeps its object pulsing: a punch of its scale, over and over.
class ExtraSpitAnimation : public engine::Behaviour {
 public:
  int vibrato = 1;
  float scalePunch = 0.1f;
  float time = 0.6f;
  float elasticity = 1;

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Tween _sequence;
};
