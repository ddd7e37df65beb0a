#pragma once
#include "effects/ParticleManager.h"
#include "engine/render/ParticleSystem.h"

// The stream of water currents.
class WaterParticles : public ParticleManager {
 public:
  static inline WaterParticles* instance = nullptr;

  // Turns the emission shape so its arc (unchanged) is centred on the up axis of rotation
  // (degrees); white.
  void Emit(int count, engine::Vector2 position, float rotation);
  // All around, white.
  void Emit(int count, engine::Vector2 position);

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
