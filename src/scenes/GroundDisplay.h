#pragma once
#include "engine/core/Behaviour.h"

// A backdrop picture one world unit square that covers exactly the game camera's view: on its
// first frame it takes the view's size as its scale. It lives in the level scene rather than under
// the camera, so it also keeps to the camera's position.
class GroundDisplay : public engine::Behaviour {
 public:
  void Start() override;
  void LateUpdate() override;
};
