/*
 * Registers the key emitter under its own type; destroying an older one leaves a newer
 * registration in place.
 */
#pragma once
#include "effects/ParticleManager.h"

// Bursts of picked-up keys.
class KeyParticles : public ParticleManager {
 public:
  static inline KeyParticles* instance = nullptr;

 protected:
  void SetInstance(bool set) override {
    if (set) instance = this;
    else if (instance == this) instance = nullptr;
  }
};
