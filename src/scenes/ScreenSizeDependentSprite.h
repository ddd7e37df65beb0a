#pragma once
#include "engine/core/Behaviour.h"

// Scales its sprite uniformly, on its first frame, so that the sprite spans the main camera's view
// from side to side.
class ScreenSizeDependentSprite : public engine::Behaviour {
 public:
  void Start() override { Fit(); }
  // Scales the sprite now.
  void Fit();
};
