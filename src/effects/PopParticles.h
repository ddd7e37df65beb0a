/*
 * Lets spawners reach the pop emitter through a static slot, which is null while none is
 * registered.
 */
#pragma once
#include "effects/ParticleManager.h"

// Pops of PopParticleSpawner objects.
class PopParticles : public ParticleManager {
 public:
  static inline PopParticles* instance = nullptr;

 protected:
  void SetInstance(bool set) override {
    if (set) instance = this;
    else if (instance == this) instance = nullptr;
  }
};
