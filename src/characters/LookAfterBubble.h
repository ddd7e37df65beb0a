#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Turns a head towards the bubble: the face drawn on it slides towards the target as a face on a
// ball would when the ball turns (tilt = distance x lookAfterAmount, at most lookAfterMax of a
// quarter turn), easing a tenth of the way each frame. With the bubble hidden or gone the head
// faces straight ahead; without lookAfterBubble it looks at defaultTarget.
class LookAfterBubble : public engine::Behaviour {
 public:
  float lookAfterAmount = 0.1f;
  float lookAfterMax = 0.5f;
  engine::Ref<engine::GameObject> defaultTarget;
  bool lookAfterBubble = true;
  float faceRadius = 0.1f;  // how far the face slides at a full quarter turn, world units
  engine::Vector2 headOffset;  // the head's centre from the parent's origin (the feet), world units
  static constexpr float EASE = 0.1f;

  // The face's slide for a head at v from its target (head - target): the look direction leans
  // from the screen normal towards the target by the tilt, its part in the screen's plane scaled
  // to faceRadius.
  static engine::Vector2 FaceTurn(engine::Vector2 v, float amount, float max, float faceRadius);

  // Where the face's features sit now, from the head's rest (local units).
  engine::Vector2 turn() const { return _turn; }

  void Awake() override;
  void Update() override;

 private:
  engine::Vector2 _target;
  engine::Vector2 _rest;
  engine::Vector2 _turn;
};
