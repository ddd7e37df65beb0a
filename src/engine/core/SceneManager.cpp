/*
 * Offers scene loading, unloading and lookup as static calls over World, which holds the builders,
 * the scenes, the active scene and the queues of pending operations. LoadScene builds at once,
 * while the asynchronous calls leave a request in World and return an operation shared with it.
 * Lookups go through loadedScenes, so a scene waiting to be unloaded is no longer found.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
  World::Get().builders[name] = std::move(builder);
}

bool SceneManager::HasBuilder(const std::string& name) { return World::Get().builders.count(name) > 0; }

Scene* SceneManager::CreateScene(const std::string& name) { return World::Get().NewScene(name); }

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  World& w = World::Get();
  auto it = w.builders.find(name);
  // Checked before anything is marked, so an unknown name leaves the current scenes as they are.
  if (it == w.builders.end()) {
    LogError("Scene '" + name + "' couldn't be loaded because no builder is registered under that name");
    return nullptr;
  }
  // Must come before NewScene, or the new scene would be marked for unload with the rest.
  if (mode == LoadSceneMode::single)
    for (auto& s : w.scenes()) w.MarkSceneForUnload(s.get());
  Scene* previousActive = w.activeScene;
  Scene* scene = w.NewScene(name);
  // New objects land in the scene being built.
  w.activeScene = scene;
  Builder builder = it->second;  // the builder may register others
  builder(*scene);
  // An additive load gives the active role back to the previous scene if that is still loaded.
  // This assignment also overrides an active scene chosen by the builder.
  w.activeScene = (mode == LoadSceneMode::single || !previousActive || !previousActive->isLoaded()) ? scene
                                                                                                      : previousActive;
  sceneLoaded.Raise(scene, mode);
  return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  World::Get().pendingLoads.push_back({name, mode, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  if (!scene || !scene->isLoaded()) {
    LogError("Unload of a scene that is not loaded");
    // Already done, so a caller polling the operation does not wait forever.
    op->isDone = true;
    return op;
  }
  World::Get().MarkSceneForUnload(scene);
  World::Get().pendingUnloads.push_back(op);
  return op;
}

Scene* SceneManager::GetActiveScene() { return World::Get().activeScene; }

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded()) return false;
  World::Get().activeScene = scene;
  return true;
}

int SceneManager::sceneCount() { return static_cast<int>(loadedScenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto list = loadedScenes();
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  // With duplicate names the first in World's order wins.
  for (Scene* s : loadedScenes())
    if (s->name() == name) return s;
  return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() {
  std::vector<Scene*> out;
  for (auto& s : World::Get().scenes())
    if (!s->_unloadPending) out.push_back(s.get());
  return out;
}

}  // namespace engine
