#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "scenes/InScene.h"

namespace engine {
class GameObject;
}

// Controller of the level's companion base scene: switches its objects with the scene, one a frame.
class InSceneLevelBase : public InScene {
 public:
  std::vector<engine::Ref<engine::GameObject>> objectsToEnable;

  // Earlier sequences keep running.
  engine::SequenceHandle SetVisibility(bool setVisible) override;

 private:
  engine::Sequence SetVisibilityCr(bool setVisible);
};
