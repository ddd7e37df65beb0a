#include "elements/WaterStream.h"

#include "bubble/Water.h"
#include "effects/WaterParticles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void WaterStream::Awake() { _water = GetComponent<Water>(); }

void WaterStream::Update() {
  Water* water = _water.Get();
  if (!water) return;
  if (water->current > -1 && water->current < 1) return;
  _particleTimer += engine::Time::deltaTime;
  if (_particleTimer <= water->particleFreq) return;
  if (WaterParticles* stream = WaterParticles::instance) {
    // Splashes widen the shared emitter to a full circle; the stream wants its narrow jet back.
    if (engine::ParticleSystem* system = stream->particleSystem()) system->shapeArc = STREAM_ARC;
    // A negative current flows against the block's up axis: its stream starts on the other side.
    bool reversed = water->current < 0;
    engine::Vector2 flow = reversed ? -transform().up() : transform().up();
    engine::Vector2 at = engine::Vector2(transform().position().x, transform().position().y) - flow;
    stream->Emit(1, at, transform().rotation() + (reversed ? 180.0f : 0.0f));
  }
  _particleTimer = engine::Random::value() * water->particleFreq * 0.5f;
}
