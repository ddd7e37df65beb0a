#pragma once
#include "engine/core/Behaviour.h"
#include "scenes/CameraManager.h"

// A development control: switches the camera's following of the bubble.
class CamFollowSpitButton : public engine::Behaviour {
 public:
  void SetChange(bool value) {
    if (CameraManager::instance) CameraManager::instance->doLockToBubble = value;
  }
};
