#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

// Features that follow the pointer: the pointer's world position is read through view (the main
// camera when unset) on the plane of the feature.
class PointerFollower : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> view;

 protected:
  // False without a camera to read it through.
  bool PointerWorld(engine::Vector2& world) const;
};

// A pupil looking where the pointer is: local position = pointer world position x 0.02.
class Pupil : public PointerFollower {
 public:
  static constexpr float AMOUNT = 0.02f;
  void Update() override;
};
