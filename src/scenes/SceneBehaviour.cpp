/*
 * Moves the player along a chain of nodes that runs from the root to the current scene.
 * LoadSubScene on the current node either starts the child's LoadCr or, when the child is already
 * loaded, backs out to it through UnloadUntil. Both directions move the shared _current and tell
 * listeners by event; the parent takes over in HandleUnloadSubScene after a back-out and also
 * after a failed load. Scenes are remembered by handle and nodes by Ref, since either can go while
 * a sequence waits.
 */
#include "scenes/SceneBehaviour.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "scenes/InScene.h"

using namespace engine;

// The node map and _current are static and outlive an engine reset, so the hook empties them. The
// flag keeps later nodes from subscribing again.
void SceneBehaviour::EnsureResetHook() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Engine::onReset.Subscribe([] {
    _sceneBehaviours.clear();
    _current.Reset();
  });
}

SceneBehaviour* SceneBehaviour::Find(const std::string& buildName) {
  auto it = _sceneBehaviours.find(buildName);
  return it == _sceneBehaviours.end() ? nullptr : it->second.Get();
}

// Looks the scene up by handle on each call instead of keeping a pointer, so a scene that has been
// unloaded gives null.
Scene* SceneBehaviour::myScene() const {
  if (_sceneHandle == 0) return nullptr;
  for (Scene* s : SceneManager::loadedScenes())
    if (s->handle() == _sceneHandle) return s;
  return nullptr;
}

void SceneBehaviour::Initialize(const SceneSO* sceneSO) {
  EnsureResetHook();
  _mySceneSO = sceneSO;
  if (!sceneSO) return;
  _sceneBehaviours[sceneSO->buildName] = Ref<SceneBehaviour>(this);
  Scene* scene = SceneManager::GetSceneByName(sceneSO->buildName);
  _sceneHandle = scene ? scene->handle() : 0;
  if (sceneSO->isRootScene) {
    _current = Ref<SceneBehaviour>(this);
    // The root is in the tree from the start, so a request for it backs out to it.
    _isLoaded = scene != nullptr;
  }
}

// Before Initialize there is no description and nothing happens; afterwards this puts back a node
// that OnDisable took out of the map.
void SceneBehaviour::OnEnable() {
  if (_mySceneSO && !Find(_mySceneSO->buildName)) _sceneBehaviours[_mySceneSO->buildName] = Ref<SceneBehaviour>(this);
}

void SceneBehaviour::OnDisable() {
  if (!_mySceneSO) return;
  auto it = _sceneBehaviours.find(_mySceneSO->buildName);
  // Another node with the same buildName may have taken the entry over, so it is erased just when
  // it still points here.
  if (it != _sceneBehaviours.end() && it->second.Get() == this) _sceneBehaviours.erase(it);
}

// Uses the first root object that carries an InScene. Without a loaded scene or a controller the
// handle is empty and OnSceneShown is not raised.
SequenceHandle SceneBehaviour::SetVisibility(bool visible) {
  Scene* scene = myScene();
  if (!scene) return {};
  _inScene.Reset();
  for (GameObject* root : scene->GetRootGameObjects()) {
    if (root->isDestroyPending()) continue;
    if (InScene* in = root->GetComponent<InScene>()) {
      _inScene = Ref<InScene>(in);
      if (visible) OnSceneShown.Raise(_mySceneSO);
      return in->SetVisibility(visible);
    }
  }
  return {};
}

SequenceHandle SceneBehaviour::Load(SceneBehaviour* superSceneBehaviour) {
  return StartSequence(LoadCr(Ref<SceneBehaviour>(superSceneBehaviour)));
}

Sequence SceneBehaviour::LoadCr(Ref<SceneBehaviour> parent) {
  co_await NextFrame{};
  _isLoading = true;
  _superSceneBehaviour = parent;
  const SceneSO* so = _mySceneSO;
  Scene* scene = SceneManager::GetSceneByName(so->buildName);
  if (!scene) {
    auto op = SceneManager::LoadSceneAsync(so->buildName, LoadSceneMode::additive);
    // Awaitables are named throughout: g++ 12 destroys some temporaries of co_await twice.
    WaitUntil until{[op] { return op->isDone; }};
    co_await until;
    scene = op->scene;
  }
  // The parent may have hidden itself for this child, so it is shown and made current again before
  // OnLoadFailed is raised.
  if (!scene) {
    LogError("Scene " + so->buildName + " couldn't be loaded", this);
    _isLoading = false;
    _superSceneBehaviour.Reset();
    if (SceneBehaviour* p = parent.Get()) p->HandleUnloadSubScene();
    OnLoadFailed.Raise(so);
    co_return;
  }
  _sceneHandle = scene->handle();
  SceneManager::SetActiveScene(scene);
  // Set before SetVisibility, so listeners of OnSceneShown already find this node as the current
  // one.
  _current = Ref<SceneBehaviour>(this);
  SequenceHandle shown = SetVisibility(true);
  co_await shown;
  _isLoaded = true;
  _isLoading = false;
  OnLoadComplete.Raise(so);
}

SequenceHandle SceneBehaviour::LoadSubScene(const SceneSO* child) {
  SceneBehaviour* node = Find(child);
  if (!node) {
    LogError("Scene " + (child ? child->buildName : std::string("(none)")) + " is not in the scene tree", this);
    return {};
  }
  _subSceneBehaviour = Ref<SceneBehaviour>(node);
  if (node->isLoaded()) {
    if (DEBUG) Log("Scene " + child->buildName + " already loaded", this);
    _subSceneBehaviour.Reset();
    return UnloadUntil(child);
  }
  SequenceHandle hiding;
  if (_mySceneSO->subsceneStrategy == SubsceneStrategy::hide) hiding = SetVisibility(false);
  // LoadCr waits a frame before it does anything, so this node is still current when LoadSubScene
  // returns. The returned handle covers just the hiding; the end of the load is known from
  // OnLoadComplete or OnLoadFailed.
  node->Load(this);
  _isActive = false;
  return hiding;
}

SequenceHandle SceneBehaviour::Unload() {
  if (_mySceneSO->isRootScene) {
    LogError("Cannot unload root scene", this);
    return {};
  }
  return StartSequence(UnloadCr(nullptr));
}

SequenceHandle SceneBehaviour::UnloadUntil(const SceneSO* scene) {
  if (DEBUG)
    Log("Unload until scene " + (scene ? scene->buildName : std::string()) + " from scene " + _mySceneSO->buildName,
        this);
  if (_mySceneSO->isRootScene) {
    LogError("Cannot unload root scene", this);
    return {};
  }
  if (SameScene(_mySceneSO, scene)) return {};
  return StartSequence(UnloadCr(scene));
}

// Takes this node away, then lets the parent go on until target is current; a null target means
// the parent. With Menu, LevelSelect and Level stacked and Menu as target, Level goes first,
// LevelSelect becomes current and continues, and OnUnloadComplete is raised once, with
// LevelSelect.
Sequence SceneBehaviour::UnloadCr(const SceneSO* target) {
  Ref<SceneBehaviour> parentRef = _superSceneBehaviour;
  SceneBehaviour* parent = parentRef.Get();
  if (!parent) {
    LogError("Scene " + _mySceneSO->buildName + " has no parent to go back to", this);
    co_return;
  }
  if (!target) target = parent->mySceneSO();
  co_await NextFrame{};
  _isLoaded = false;
  _isLoading = true;
  SequenceHandle hidden = SetVisibility(false);
  co_await hidden;
  // A scene that is merely hidden keeps its handle, so myScene still finds it while isLoaded is
  // false.
  if (_mySceneSO->unloadStrategy == UnloadStrategy::unload) {
    if (Scene* scene = myScene()) {
      auto op = SceneManager::UnloadSceneAsync(scene);
      WaitUntil until{[op] { return op->isDone; }};
      co_await until;
    }
    _sceneHandle = 0;
    _inScene.Reset();
  }
  parent = parentRef.Get();
  if (!parent) co_return;
  parent->HandleUnloadSubScene();
  _isLoading = false;
  if (!SameScene(target, parent->mySceneSO())) {
    SequenceHandle further = parent->UnloadUntil(target);
    co_await further;
  } else {
    OnUnloadComplete.Raise(_mySceneSO);
  }
  co_await NextFrame{};
}

void SceneBehaviour::HandleUnloadSubScene() {
  if (_mySceneSO->subsceneStrategy == SubsceneStrategy::hide) SetVisibility(true);
  if (Scene* scene = myScene()) SceneManager::SetActiveScene(scene);
  _current = Ref<SceneBehaviour>(this);
  _subSceneBehaviour.Reset();
  _isActive = true;
}

const SceneSO* SceneBehaviour::GetSuperScene(int level) const {
  const SceneBehaviour* node = this;
  for (int i = 0; i < level && node; ++i) node = node->superSceneBehaviour();
  return node ? node->mySceneSO() : nullptr;
}
