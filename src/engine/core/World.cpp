/*
 * Owns game objects and scenes, keeps flat lists of components by the hooks they override, and
 * tears things down in a delayed pass. Register files a component by its hooks, and LiveWithHook
 * gives callers a copy to iterate. QueueDestroy only marks and queues; Sweep later runs the
 * callbacks, unlinks the dead and frees them, then retires scenes that were marked for unload and
 * have no roots left. Asynchronous loads and unloads wait in their own queues until
 * ProcessPendingLoads and CompleteUnloads finish them.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"

namespace engine {

World& World::Get() {
  static World world;
  return world;
}

void World::Reset() {
  World& w = Get();
  // The normal unload goes first, so OnDestroy and unload callbacks run while the lists still
  // stand; the clears then drop whatever is left.
  for (auto& s : w._scenes) w.MarkSceneForUnload(s.get());
  w.Sweep();
  w.CompleteUnloads();
  w._objects.clear();
  w._components.clear();
  w._updaters.clear();
  w._fixedUpdaters.clear();
  w._lateUpdaters.clear();
  w._pendingStart.clear();
  w._scenes.clear();
  w._unloadedScenes.clear();
  w.pendingLoads.clear();
  w.pendingUnloads.clear();
  w.activeScene = nullptr;
  SequenceScheduler::Reset();
}

GameObject* World::Adopt(std::unique_ptr<GameObject> object) {
  _objects.push_back(std::move(object));
  return _objects.back().get();
}

void World::QueueDestroy(GameObject* o) {
  o->MarkDestroyPending();
  _destroyQueue.push_back(o);
}

void World::QueueDestroy(Component* c) {
  c->_destroyPending = true;
  _componentDestroyQueue.push_back(c);
}

void World::Register(Component* c) {
  c->_creationOrder = ++_nextCreationOrder;
  _components.push_back(c);
  if (c->_hooks & HOOK_UPDATE) _updaters.push_back(c);
  if (c->_hooks & HOOK_FIXED_UPDATE) _fixedUpdaters.push_back(c);
  if (c->_hooks & HOOK_LATE_UPDATE) _lateUpdaters.push_back(c);
}

const std::vector<Component*>& World::HookList(unsigned hook) const {
  // hook must be a single flag: a combination matches neither comparison and gets the late list.
  return hook == HOOK_UPDATE ? _updaters : hook == HOOK_FIXED_UPDATE ? _fixedUpdaters : _lateUpdaters;
}

std::vector<Component*> World::LiveWithHook(unsigned hook) const {
  const auto& list = HookList(hook);
  std::vector<Component*> out;
  out.reserve(list.size());
  for (Component* c : list)
    if (c->_live) out.push_back(c);
  return out;
}

void World::LiveWithHook(unsigned hook, std::vector<Component*>& out) const {
  out.clear();
  for (Component* c : HookList(hook))
    if (c->_live) out.push_back(c);
}

std::vector<Component*> World::LiveComponents() const {
  std::vector<Component*> out;
  out.reserve(_components.size());
  for (Component* c : _components)
    if (c->_live) out.push_back(c);
  return out;
}

void World::RunPendingStarts() {
  while (!_pendingStart.empty()) {
    // Taking the batch out first lets a RunStart queue more components; they run in the next
    // round, before this method returns.
    auto batch = std::move(_pendingStart);
    _pendingStart.clear();
    for (Component* c : batch) c->RunStart();
  }
}

Scene* World::NewScene(const std::string& name) {
  _scenes.push_back(std::unique_ptr<Scene>(new Scene(name, _nextSceneHandle++)));
  Scene* s = _scenes.back().get();
  if (!activeScene) activeScene = s;
  return s;
}

void World::MarkSceneForUnload(Scene* s) {
  // A scene already marked is skipped, so its roots are not destroyed a second time.
  if (!s || s->_unloadPending) return;
  s->_unloadPending = true;
  for (GameObject* root : s->GetRootGameObjects()) Destroy(root);
}

void World::Sweep() {
  // OnDestroy handlers may destroy more; keep going until nothing is queued.
  while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
    std::unordered_set<const Component*> deadComponents;
    std::unordered_set<const GameObject*> deadObjects;

    auto comps = std::move(_componentDestroyQueue);
    _componentDestroyQueue.clear();
    for (Component* c : comps) {
      c->Deactivate();
      c->OnDeactivated();
      if (c->_awoken) c->OnDestroy();
      deadComponents.insert(c);
    }

    auto objs = std::move(_destroyQueue);
    _destroyQueue.clear();
    std::vector<GameObject*> roots;
    for (GameObject* o : objs) {
      // A child queued with its parent goes with the parent.
      bool underQueued = false;
      for (Transform* p = o->transform().parent(); p; p = p->parent())
        if (std::find(objs.begin(), objs.end(), &p->gameObject()) != objs.end()) underQueued = true;
      if (!underQueued && std::find(roots.begin(), roots.end(), o) == roots.end()) roots.push_back(o);
    }
    for (GameObject* o : roots) {
      o->RefreshActiveInHierarchy();  // pending objects count as inactive: OnDisable down the tree
      std::vector<GameObject*> subtree;
      o->VisitSubtree(true, [&](const GameObject& g) {
        subtree.push_back(const_cast<GameObject*>(&g));
        return true;
      });
      // Children before parents, as they were built after them.
      for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        for (auto& c : (*it)->_components) {
          // A component queued on its own already had its callbacks above and must not get
          // OnDestroy twice.
          if (deadComponents.count(c.get())) continue;
          c->OnDeactivated();
          if (c->_awoken) c->OnDestroy();
          deadComponents.insert(c.get());
        }
        deadObjects.insert(*it);
      }
      Transform* parent = o->transform().parent();
      auto& siblings = parent ? parent->_children : o->SiblingRoots();
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->transform()), siblings.end());
      // The transforms above lose all of the subtree's watches at once: 3 watches mean -3 on each.
      // This must come before _parent is cleared, as the walk starts there; with the link cut,
      // watches removed later count down only inside the subtree.
      o->_transform.AddToChain(-o->_transform._watchedBelow);
      o->_transform._parent = nullptr;
    }

    // These lists hold plain pointers, so the dead must leave them before their owners free them
    // below.
    for (auto* list : {&_components, &_updaters, &_fixedUpdaters, &_lateUpdaters})
      std::erase_if(*list, [&](Component* c) { return deadComponents.count(c) > 0; });
    std::erase_if(_pendingStart, [&](Component* c) { return deadComponents.count(c) > 0; });
    for (Component* c : comps) {
      auto& list = c->_gameObject->_components;
      if (deadObjects.count(c->_gameObject)) continue;  // goes with its object
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& u) { return u.get() == c; }), list.end());
    }
    // Objects go last, because the steps above still read them and their components.
    std::erase_if(_objects, [&](const std::unique_ptr<GameObject>& g) { return deadObjects.count(g.get()) > 0; });
  }

  for (auto it = _scenes.begin(); it != _scenes.end();) {
    Scene* s = it->get();
    if (s->_unloadPending && s->_roots.empty()) {
      s->_loaded = false;
      std::string name = s->_name;
      // The Scene is moved aside, not freed, so pointers to it stay valid until Reset.
      _unloadedScenes.push_back(std::move(*it));
      it = _scenes.erase(it);
      // Chosen before the event is raised, so handlers see the new active scene.
      if (activeScene == s) activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
      SceneManager::sceneUnloaded.Raise(name);
    } else {
      ++it;
    }
  }
}

void World::ProcessPendingLoads() {
  // Requests made while these loads run or complete land in the emptied queue and wait for the
  // next call.
  auto loads = std::move(pendingLoads);
  pendingLoads.clear();
  for (auto& l : loads) {
    Scene* s = SceneManager::LoadScene(l.name, l.mode);
    l.op->scene = s;
    l.op->progress = 1;
    l.op->isDone = true;
    l.op->completed.Raise();
  }
}

void World::CompleteUnloads() {
  // The waiting unloads are marked done without a look at their scenes, so Sweep has to run first,
  // as it does in Reset.
  auto ops = std::move(pendingUnloads);
  pendingUnloads.clear();
  for (auto& op : ops) {
    op->progress = 1;
    op->isDone = true;
    op->completed.Raise();
  }
}

}  // namespace engine
