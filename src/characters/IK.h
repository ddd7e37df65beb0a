#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// A two-bone arm reaching for targetPos: on the upper arm, whose first child is the forearm; both
// bones lie along their local +x when straight. The bone lengths are measured on the first frame
// from the elbow and hand objects, so an arm drawn at any scale solves in world units. A target
// out of reach sets outOfRange and the arm points straight at it.
class IK : public engine::Behaviour {
 public:
  static constexpr float RAD_TO_DEG = 57.29578f;

  engine::Ref<engine::GameObject> targetPos;
  engine::Ref<engine::GameObject> elbow;
  engine::Ref<engine::GameObject> hand;
  bool invert = false;    // bend the other way
  float d1 = 0, d2 = 0;   // upper arm and forearm lengths, world units
  bool toggleIK = true;   // apply the solution to the bones
  float theta1 = 0, theta2 = 0;  // radians: the upper arm's world angle, the elbow's bend
  bool outOfRange = false;

  // Straightens the arm for a moment to measure its bones, then puts it back.
  void UpdateBones();
  // Solves for the target now: every frame, late, once the animations and the target's
  // followers have moved for the frame (the Arm on the same object draws after it).
  void Solve();

  void Start() override { UpdateBones(); }
  void LateUpdate() override { Solve(); }

 private:
  engine::Transform* Forearm() const;
};
