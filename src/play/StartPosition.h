#pragma once
#include "engine/core/Behaviour.h"

// The shooter's spit point: the bubble is spawned here when the spit animation lets it go.
class StartPosition : public engine::Behaviour {
 public:
  static constexpr int SPARKLE_COUNT = 1;
  static constexpr float SPARKLE_SCATTER = 0.5f;  // radius around the point

  // Spawns the bubble at this object's position, with a sparkle close by.
  void Spawn();
};
