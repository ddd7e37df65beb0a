/*
 * Holds the current emitter of this kind, set on waking and cleared only by the object that still
 * occupies it.
 */
#pragma once
#include "effects/ParticleManager.h"

// The ghost's appearance.
class LonelynessParticles : public ParticleManager {
 public:
  static inline LonelynessParticles* instance = nullptr;

 protected:
  void SetInstance(bool set) override {
    if (set) instance = this;
    else if (instance == this) instance = nullptr;
  }
};
