/*
 * Keeps a separate instance slot for this emitter, so that waking it leaves
 * ParticleManager::instance untouched.
 */
#pragma once
#include "effects/ParticleManager.h"

// Smoke puffs of the bubble's death.
class BubbleSmokeParticles : public ParticleManager {
 public:
  static inline BubbleSmokeParticles* instance = nullptr;

 protected:
  void SetInstance(bool set) override {
    if (set) instance = this;
    else if (instance == this) instance = nullptr;
  }
};
