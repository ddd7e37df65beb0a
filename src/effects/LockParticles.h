#pragma once
#include "effects/ParticleManager.h"

// The trail of the wandering lock glyph.
class LockParticles : public ParticleManager {
 public:
  static inline LockParticles* instance = nullptr;

 protected:
  void SetInstance(bool set) override {
    if (set) instance = this;
    else if (instance == this) instance = nullptr;
  }
};
