/*
 * Looks the scene's node up afresh on enabling and after each load or unload event, whichever
 * scene the event was about, and switches the dependent object to match.
 */
#include "scenes/SceneTreeDependent.h"

#include "engine/core/GameObject.h"
#include "scenes/SceneBehaviour.h"

using namespace engine;

void SceneTreeDependent::OnEnable() {
  _loaded = Subscription(SceneBehaviour::OnLoadComplete, [this](const SceneSO*) { UpdateState(); });
  _unloaded = Subscription(SceneBehaviour::OnUnloadComplete, [this](const SceneSO*) { UpdateState(); });
  UpdateState();
}

void SceneTreeDependent::OnDisable() {
  _loaded.Reset();
  _unloaded.Reset();
}

void SceneTreeDependent::UpdateState() {
  GameObject* target = dependent.Get();
  if (!target) return;
  SceneBehaviour* node = SceneBehaviour::Find(dependOnSceneSO);
  bool loaded = node && node->isLoaded();
  // With inverselyDependent set, a scene that is not loaded gives false != true, so the object is
  // shown.
  target->SetActive(loaded != inverselyDependent);
}
