#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Collider2D;
}

// On blocks that want to know when the predicted path touches them (for a highlight), and, with
// isRejumpable, on surfaces that are always a legal target.
class RegisterTrajectory : public engine::Behaviour {
 public:
  bool isRejumpable = false;

  engine::Event<> OnRegister;
  engine::Event<> OnDeregister;

  // The path started touching this surface: a sound and the highlight.
  void Register();
  void Deregister();

  // The surface a collider belongs to: on the collider's object or one of its parents (block
  // colliders may sit on child objects), else none.
  static RegisterTrajectory* Find(const engine::Collider2D* collider);
  static bool IsRejumpable(const engine::Collider2D* collider);
};
