#pragma once
// Finding shown objects by name in the running game's scenes, for whole-game tests.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace scene_search {

// The first active object called `name` at or below g, depth first.
inline engine::GameObject* FindIn(engine::GameObject& g, const std::string& name) {
  if (g.name() == name && g.activeInHierarchy()) return &g;
  for (engine::Transform* c : g.transform().children())
    if (engine::GameObject* found = FindIn(c->gameObject(), name)) return found;
  return nullptr;
}

// The first active object called `name` in the loaded scene called `scene`.
inline engine::GameObject* InScene(const std::string& scene, const std::string& name) {
  engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
  if (!s) return nullptr;
  for (engine::GameObject* root : s->GetRootGameObjects())
    if (engine::GameObject* g = FindIn(*root, name)) return g;
  return nullptr;
}

}  // namespace scene_search
