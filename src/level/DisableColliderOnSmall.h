#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Collider2D;
}

// Switches the collider on its object off while the object is scaled down (an opening spike that
// has closed must not kill).
class DisableColliderOnSmall : public engine::Behaviour {
 public:
  float threshold = 0.5f;  // the collider is on while the world scale along x is above this

  void Awake() override;
  void Update() override;

 private:
  engine::Collider2D* _collider = nullptr;
};
