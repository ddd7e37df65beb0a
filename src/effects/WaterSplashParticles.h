#pragma once
#include "effects/ParticleManager.h"
#include "engine/render/ParticleSystem.h"

// Splashes on entering and leaving water.
class WaterSplashParticles : public ParticleManager {
 public:
  static inline WaterSplashParticles* instance = nullptr;
  static constexpr float SPLASH_ARC = 90;

  // All around, white.
  void Emit(int count, engine::Vector2 position);
  // A 90° splash centred on the up axis of rotation (degrees), in a colour.
  void Emit(int count, engine::Vector2 position, float rotation, engine::Color color);

  const engine::MinMax& orgSpeedCurve() const { return _orgSpeedCurve; }
  void Start() override;

 protected:
  void SetInstance(bool set) override {
    if (set) instance = this;
    else if (instance == this) instance = nullptr;
  }

 private:
  engine::ParticleSystem* _shape = nullptr;
  engine::MinMax _orgSpeedCurve;
};
