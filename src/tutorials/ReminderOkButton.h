#pragma once
#include "engine/core/Behaviour.h"
#include "engine/tween/TweenSequence.h"

// Makes its button breathe, so the way on is plain: up to 1.05, down to 0.95, without end.
class ReminderOkButton : public engine::Behaviour {
 public:
  static constexpr float HALF_TIME = 0.3f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartPulse();
  engine::TweenSequence _sequence;
  bool _awake = false;
};
