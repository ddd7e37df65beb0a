/*
 * Adds up frame time and, once past particleFreq, sends one particle per entry in edgeRotations
 * through the shared emitter.
 */
#include "elements/SpawnBouncyParticles.h"

#include "effects/BounceParticles.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "level/IsEdgeBlock.h"

void SpawnBouncyParticles::Update() {
  _particleTimer += engine::Time::deltaTime;
  if (_particleTimer <= particleFreq) return;
  BounceParticles* sparkles = BounceParticles::instance;
  IsEdgeBlock* edge = isEdgeBlock.Get();
  if (sparkles && edge) {
    // The emitter is shared: aim its arc on the up axis of each side's rotation.
    if (engine::ParticleSystem* system = sparkles->particleSystem()) {
      system->shapeArc = SPARKLE_ARC;
      // The 60 degree arc starts at 60 and ends at 120, which centres it on 90, straight up.
      system->shapeRotation = 90.0f - SPARKLE_ARC * 0.5f;
    }
    engine::Vector3 p = transform().position();
    for (float rotation : edge->edgeRotations) {
      sparkles->transform().SetRotation(rotation);
      sparkles->Emit(1, {p.x, p.y}, particleColor);
    }
  }
  // Restarts from zero even if the emitter or the edge block was absent.
  _particleTimer = 0;
}

void SpawnBouncyParticles::OnDisable() {
  if (BounceParticles::instance) BounceParticles::instance->Clear();
}
