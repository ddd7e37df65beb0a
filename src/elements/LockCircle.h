#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/BlockEventHook.h"

namespace engine {
class SpriteRenderer;
}
class SBlock;

// A small glyph that wanders inside a closed lock, turning back towards the middle whenever it
// strays past moveRadius, and leaving a trail of sparkles.
class LockCircle : public engine::Behaviour {
 public:
  // Template values.
  float startSpeed = 0;       // local units per second
  float angleChange = 0;      // degrees of random turn when heading back
  float moveRadius = 0;       // local units
  float particleFreq = 0;     // seconds between sparkles
  float emissionDiameter = 0;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<SBlock> sBlock;  // the lock's

  engine::Vector2 velocity() const { return _velocity; }

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

 private:
  engine::Vector2 _velocity;
  float _particleTimer = 0;
  BlockEventHook _onReady;
};
