#pragma once
#include "engine/core/Behaviour.h"

// Pops one particle at the object every cooldown to cooldown + cooldownRandomness seconds.
class PopParticleSpawner : public engine::Behaviour {
 public:
  float cooldown = 1;            // seconds
  float cooldownRandomness = 0;  // seconds

  float lastTime() const { return _lastTime; }

  void OnEnable() override;
  void Update() override;

 private:
  float _lastTime = 0;
};
