/*
 * Emits splashes all around or as an aimed fan. Both overloads set arc and start angle afresh, so
 * neither inherits the shape of the burst before it.
 */
#include "effects/WaterSplashParticles.h"

#include "effects/BubbleParticles.h"

void WaterSplashParticles::Start() {
  _shape = _particleSystem;
  if (_particleSystem) _orgSpeedCurve = _particleSystem->startSpeed;
}

void WaterSplashParticles::Emit(int count, engine::Vector2 position) {
  if (!_particleSystem) return;
  _particleSystem->shapeArc = 360;
  _particleSystem->shapeRotation = 0;
  ParticleManager::Emit(count, position, engine::Color::white());
}

void WaterSplashParticles::Emit(int count, engine::Vector2 position, float rotation, engine::Color color) {
  if (!_particleSystem) return;
  // Rotation 90 with the 90° arc starts at 135° and ends at 225°, centred on 180°, which is where
  // the up axis points after that turn.
  _particleSystem->shapeRotation = BubbleParticles::ArcStart(rotation, SPLASH_ARC);
  _particleSystem->shapeArc = SPLASH_ARC;
  ParticleManager::Emit(count, position, color);
}
