#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"

// Base of every scene's controller. The scene tree shows and hides a scene through it; the handle
// is what the tree waits on (an empty handle when the change is immediate).
class InScene : public engine::Behaviour {
 public:
  virtual engine::SequenceHandle SetVisibility(bool setVisible) = 0;
};

// The controller of the dummy scene: showing and hiding do nothing.
class InSceneDummy : public InScene {
 public:
  engine::SequenceHandle SetVisibility(bool) override { return {}; }
};
