#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "scenes/SceneSO.h"

namespace engine {
class GameObject;
}

// Shows an object exactly while a scene is loaded in the tree (or, inversely, while it is not).
// The dependent object should be another one than this behaviour's: switching itself off would
// stop it listening.
class SceneTreeDependent : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> dependent;
  const SceneSO* dependOnSceneSO = nullptr;
  bool inverselyDependent = false;

  void UpdateState();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _loaded, _unloaded;
};
