#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// A head that always looks at defaultTarget, turning at once (the face slides towards it as
// LookAfterBubble's does). Without a target it faces straight ahead.
class LookAfterTargetHead : public engine::Behaviour {
 public:
  float lookAfterAmount = 0.1f;
  float lookAfterMax = 0.5f;
  engine::Ref<engine::GameObject> defaultTarget;
  float faceRadius = 0.1f;     // the face's slide at a full quarter turn, world units
  engine::Vector2 headOffset;  // the head's centre from the parent's origin, world units

  engine::Vector2 turn() const { return _turn; }

  void Awake() override;
  void Update() override;

 private:
  engine::Vector2 _target;
  engine::Vector2 _rest;
  engine::Vector2 _turn;
};
