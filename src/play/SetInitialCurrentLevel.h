#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

// In the main scene: picks the level and the slice play starts with, once the scene loader is
// about to load the other scenes.
class SetInitialCurrentLevel : public engine::Behaviour {
 public:
  static constexpr int SCENES_AT_NORMAL_START = 1;  // only the main scene

  void HandleBeforeOtherScenesLoaded(int scenesLoaded);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Subscription _onBeforeLoad;
};
