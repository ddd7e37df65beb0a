/*
 * Emits water bursts in white, aimed along a rotation or all around.
 */
#include "effects/WaterParticles.h"

#include "effects/BubbleParticles.h"

// Until this runs, orgSpeedCurve() returns a default value; emitting does not depend on it.
void WaterParticles::Start() {
  _shape = _particleSystem;
  if (_particleSystem) _orgSpeedCurve = _particleSystem->startSpeed;
}

void WaterParticles::Emit(int count, engine::Vector2 position, float rotation) {
  if (!_particleSystem) return;
  // The arc is read from the system, not set. With an arc of 60 and rotation 0, the shape starts
  // at 60° and ends at 120°, centred on straight up at 90°.
  _particleSystem->shapeRotation = BubbleParticles::ArcStart(rotation, _particleSystem->shapeArc);
  ParticleManager::Emit(count, position, engine::Color::white());
}

void WaterParticles::Emit(int count, engine::Vector2 position) {
  if (!_particleSystem) return;
  _particleSystem->shapeArc = 360;
  _particleSystem->shapeRotation = 0;
  ParticleManager::Emit(count, position, engine::Color::white());
}
