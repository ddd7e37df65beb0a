/*
 * Moves a single particle system to each requested spot and emits there, at once or spread over
 * time. Awake registers the object through the virtual SetInstance, so a derived emitter fills its
 * own slot, and OnEnable fetches the system. Until then, or on an object without one, bursts do
 * nothing.
 */
#include "effects/ParticleManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

void ParticleManager::Awake() { SetInstance(true); }

void ParticleManager::OnDestroy() { SetInstance(false); }

void ParticleManager::SetInstance(bool set) {
  // Clears the slot only if this object still holds it, so an old emitter destroyed late does not
  // unregister its successor.
  if (set) instance = this;
  else if (instance == this) instance = nullptr;
}

void ParticleManager::OnEnable() {
  _particleSystem = GetComponent<engine::ParticleSystem>();
  _main = _particleSystem;
}

void ParticleManager::MoveTo(engine::Vector2 position) { transform().SetPosition({position.x, position.y, 0}); }

void ParticleManager::Emit(int count, engine::Vector2 position, engine::Color color) {
  if (!_particleSystem) return;
  _main->startColor = color;
  MoveTo(position);
  _particleSystem->Emit(count);
}

void ParticleManager::EmitNoColor(int count, engine::Vector2 position, float overTime, float rotation) {
  if (!_particleSystem) return;
  MoveTo(position);
  // Emit and MoveTo do not touch the rotation, so this turn outlasts the burst.
  transform().SetRotation(rotation);
  _particleSystem->Emit(count);
  if (overTime > 0) StartSequence(EmitOverTime(count, overTime));
}

void ParticleManager::Clear() {
  if (_particleSystem) _particleSystem->Clear();
}

engine::Sequence ParticleManager::EmitOverTime(int count, float overTime) {
  float t = 0;
  float accumulator = 0;
  // Ten particles over 2 s give one every 0.2 s. A count of zero or less is taken as 1, which
  // keeps the division defined.
  const float interval = overTime / static_cast<float>(count > 0 ? count : 1);
  while (t < overTime) {
    accumulator += engine::Time::deltaTime;
    // At most one particle leaves per frame, however long the frame was.
    if (accumulator > interval) {
      if (_particleSystem) _particleSystem->Emit(1);
      accumulator = 0;
    }
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime;
  }
}
