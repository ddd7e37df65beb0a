#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class SequenceScheduler;

// Everything the engine owns: objects, the component registry, scenes, the destroy queue.
// Internal to the engine; game code goes through GameObject, SceneManager and Engine.
class World {
 public:
  static World& Get();
  // Destroys every object and scene at once and forgets the builders' scenes; for tests and exit.
  static void Reset();

  GameObject* Adopt(std::unique_ptr<GameObject> object);
  void Register(Component* c);
  void QueueDestroy(GameObject* o);
  void QueueDestroy(Component* c);
  void QueueStart(Component* c) { _pendingStart.push_back(c); }

  // Components that receive calls this frame; a copy, so the list may change while we iterate.
  std::vector<Component*> LiveComponents() const;
  // Live components that override the hook (one of ComponentHooks), in creation order; a copy.
  std::vector<Component*> LiveWithHook(unsigned hook) const;
  // The same into out (cleared first), so a caller can reuse its buffer.
  void LiveWithHook(unsigned hook, std::vector<Component*>& out) const;
  void RunPendingStarts();
  // End of frame: destroys what was queued and the objects of scenes being unloaded.
  void Sweep();

  Scene* NewScene(const std::string& name);
  std::vector<std::unique_ptr<Scene>>& scenes() { return _scenes; }
  Scene* activeScene = nullptr;
  std::unordered_map<std::string, SceneManager::Builder> builders;
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<PendingLoad> pendingLoads;
  std::vector<std::shared_ptr<AsyncOperation>> pendingUnloads;
  void ProcessPendingLoads();
  void CompleteUnloads();
  void MarkSceneForUnload(Scene* s);

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }

 private:
  void DestroyNow(GameObject* o);
  void DestroyComponentNow(Component* c);

  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<Component*> _components;
  std::vector<Component*> _updaters, _fixedUpdaters, _lateUpdaters;
  const std::vector<Component*>& HookList(unsigned hook) const;
  std::vector<Component*> _pendingStart;
  std::vector<GameObject*> _destroyQueue;
  std::vector<Component*> _componentDestroyQueue;
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::vector<std::unique_ptr<Scene>> _unloadedScenes;
  int _nextSceneHandle = 1;
  std::uint64_t _nextCreationOrder = 0;
};

}  // namespace engine
