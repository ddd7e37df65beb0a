#pragma once
#include "effects/ParticleManager.h"
#include "engine/render/ParticleSystem.h"

// Bursts of the bubble itself: launches, deaths, wins and projectile impacts. Fans are 90° wide.
class BubbleParticles : public ParticleManager {
 public:
  static inline BubbleParticles* instance = nullptr;
  static constexpr float FAN_ARC = 90;

  // A 90° fan centred on the up axis of rotation (degrees, as an object turned that way; see
  // FanRotation). A negative speed keeps the authored start speeds; otherwise they range over
  // speed * (1 -+ speedSpread). The speed stays set for later full-circle bursts.
  void Emit(int count, engine::Vector2 position, float rotation, float speed, float speedSpread);
  // All around, white.
  void Emit(int count, engine::Vector2 position);

  // The rotation that aims a fan along a direction.
  static float FanRotation(engine::Vector2 direction);
  // The shape's start angle for an arc centred on the up axis of rotation.
  static float ArcStart(float rotation, float arc) { return rotation + 90.0f - arc * 0.5f; }

  const engine::MinMax& orgSpeedCurve() const { return _orgSpeedCurve; }

  void Start() override;

 protected:
  void SetInstance(bool set) override {
    if (set) instance = this;
    else if (instance == this) instance = nullptr;
  }

 private:
  void TakeAuthoredSpeed();

  engine::ParticleSystem* _shape = nullptr;  // the emission shape: the same system in this engine
  engine::MinMax _orgSpeedCurve;
  bool _hasOrgSpeed = false;
};
