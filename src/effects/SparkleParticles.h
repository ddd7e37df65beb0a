#pragma once
#include "effects/ParticleManager.h"

// Sparkles at the spawn point and around SparkleHere spawners.
class SparkleParticles : public ParticleManager {
 public:
  static inline SparkleParticles* instance = nullptr;

 protected:
  void SetInstance(bool set) override {
    if (set) instance = this;
    else if (instance == this) instance = nullptr;
  }
};
