#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Shifts a feature from its resting place towards followTarget, by followAmount per unit of
// distance up to maxFollow (world units); at rest without a target.
class FollowTargetHead : public engine::Behaviour {
 public:
  float followAmount = 0.1f;
  float maxFollow = 1;
  engine::Ref<engine::GameObject> followTarget;
  engine::Vector2 localStartPosition;

  void Awake() override;
  void Update() override;
};
