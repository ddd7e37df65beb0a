/*
 * Gives this emitter an instance slot of its own, filled on waking and cleared on destruction.
 */
#pragma once
#include "effects/ParticleManager.h"

// Bursts of the super-bouncy blocks.
class BounceParticles : public ParticleManager {
 public:
  static inline BounceParticles* instance = nullptr;

 protected:
  void SetInstance(bool set) override {
    if (set) instance = this;
    else if (instance == this) instance = nullptr;
  }
};
