#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// A lock: its body stands while the level's keys are unused and goes when they are used. The
// inverse lock does the opposite.
class KeyBlock : public engine::Behaviour {
 public:
  // Template values.
  bool isInverted = false;
  engine::Ref<engine::GameObject> objectToSetActive;  // the lock's body

  // Closed (the inverse lock: open).
  void Appear();
  // Open (the inverse lock: closed).
  void Disappear();
};
