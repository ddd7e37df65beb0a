#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class IsEdgeBlock;

// Sparkles of a super-bouncy block: every particleFreq seconds one particle leaves each side of
// the block that has no neighbour.
class SpawnBouncyParticles : public engine::Behaviour {
 public:
  static constexpr float SPARKLE_ARC = 60;  // degrees around each open side's normal

  float particleFreq = 1;
  engine::Color particleColor = engine::Color::white();
  engine::Ref<IsEdgeBlock> isEdgeBlock;

  void Update() override;
  void OnDisable() override;

  float particleTimer() const { return _particleTimer; }

 private:
  float _particleTimer = 0;
};
