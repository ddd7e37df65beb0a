#include "effects/PopParticleSpawner.h"

#include "effects/PopParticles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void PopParticleSpawner::OnEnable() { _lastTime = engine::Time::time + engine::Random::value() * cooldown; }

void PopParticleSpawner::Update() {
  float now = engine::Time::time;
  if (now - _lastTime <= cooldown) return;
  if (PopParticles::instance) PopParticles::instance->Emit(1, transform().position());
  // Setting the mark into the future spreads the next wait over the randomness.
  _lastTime = now + engine::Random::value() * cooldownRandomness;
}
