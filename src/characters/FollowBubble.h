#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Shifts a feature (a pupil) from its resting place towards the bubble, by followAmount per unit
// of distance up to maxFollow (world units); back to rest while the bubble is hidden or missing,
// frozen while it is dead. With stopFollowBubble it follows otherFollowTarget instead.
class FollowBubble : public engine::Behaviour {
 public:
  float followAmount = 0.1f;
  float maxFollow = 1;
  bool stopFollowBubble = false;
  engine::Ref<engine::GameObject> otherFollowTarget;
  engine::Vector2 localStartPosition;

  void Awake() override;
  void Update() override;
};
