#pragma once
#include "effects/ParticleManager.h"

// Kept for scenes that show it; nothing emits through it yet.
class LoveParticles : public ParticleManager {
 public:
  static inline LoveParticles* instance = nullptr;

 protected:
  void SetInstance(bool set) override {
    if (set) instance = this;
    else if (instance == this) instance = nullptr;
  }
};
