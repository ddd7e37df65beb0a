#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace engine {
class ParticleSystem;
}

// An emitter of bursts: sits on one particle system of the level scene and moves it to wherever a
// burst is asked for. A plain ParticleManager is the general effect (instance); the derived
// emitters keep their own instance and leave this one alone. The particle system's settings
// (colour, shape rotation, arc, speed) persist between bursts, so every emission sets what it needs.
class ParticleManager : public engine::Behaviour {
 public:
  static inline ParticleManager* instance = nullptr;

  void Emit(int count, engine::Vector2 position, engine::Color color);
  void Emit(int count, engine::Vector2 position) { Emit(count, position, engine::Color::white()); }
  // Keeps the colour; turns the emitter to rotation (degrees) and, with overTime > 0, goes on
  // emitting the same count spread over that many seconds.
  void EmitNoColor(int count, engine::Vector2 position, float overTime, float rotation);
  void Clear();

  engine::ParticleSystem* particleSystem() const { return _particleSystem; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 protected:
  // Each kind keeps its own static instance.
  virtual void SetInstance(bool set);
  void MoveTo(engine::Vector2 position);
  engine::Sequence EmitOverTime(int count, float overTime);

  engine::ParticleSystem* _particleSystem = nullptr;
  engine::ParticleSystem* _main = nullptr;  // the main settings: the same system in this engine
};
