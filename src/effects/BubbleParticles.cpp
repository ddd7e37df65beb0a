/*
 * Emits bubble bursts either as an aimed fan or all around, on one particle system whose settings
 * carry over from burst to burst. Both overloads set the arc and its start angle, then leave
 * colour, position and emission to ParticleManager::Emit.
 */
#include "effects/BubbleParticles.h"

#include "engine/core/Transform.h"

void BubbleParticles::Start() { TakeAuthoredSpeed(); }

// Runs once only: fans overwrite startSpeed, so a later read would take a burst's speed for the
// authored one.
void BubbleParticles::TakeAuthoredSpeed() {
  if (_hasOrgSpeed || !_particleSystem) return;
  _shape = _particleSystem;
  _orgSpeedCurve = _particleSystem->startSpeed;
  _hasOrgSpeed = true;
}

float BubbleParticles::FanRotation(engine::Vector2 direction) {
  return engine::Transform::AngleOfUp(direction);
}

void BubbleParticles::Emit(int count, engine::Vector2 position, float rotation, float speed, float speedSpread) {
  if (!_particleSystem) return;
  TakeAuthoredSpeed();  // a burst in the very first frame comes before Start
  // Speed 4 with spread 0.25 gives 3 to 5. Zero is a real speed here; only a negative one restores
  // the authored range.
  if (speed < 0) _main->startSpeed = engine::MinMax(_orgSpeedCurve.min, _orgSpeedCurve.max);
  else _main->startSpeed = engine::MinMax(speed * (1 - speedSpread), speed * (1 + speedSpread));
  _shape->shapeRotation = ArcStart(rotation, FAN_ARC);
  _shape->shapeArc = FAN_ARC;
  ParticleManager::Emit(count, position, engine::Color::white());
}

void BubbleParticles::Emit(int count, engine::Vector2 position) {
  if (!_particleSystem) return;
  // This overload does not go through TakeAuthoredSpeed, so it sets _shape itself in case Start
  // has not run.
  _shape = _particleSystem;
  _shape->shapeArc = 360;
  _shape->shapeRotation = 0;
  ParticleManager::Emit(count, position, engine::Color::white());
}
