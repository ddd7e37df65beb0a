/*
 * Builds the nodes of the scene tree and runs requests to change scene as sequences on the loader.
 * A request opens a Completion in _pending, covers the screen if asked, has the current
 * SceneBehaviour load or back out, and waits until the static events set loaded or unloaded on the
 * Completion. EndOperation must close it on whatever path the sequence ends, or _workingCount
 * stays up. After a way back, AfterBackOutCr decides whether to go on to the home screen or lift
 * the cover.
 */
#include "scenes/SceneLoader.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

void SceneLoader::Awake() {
  instance = this;
  const SceneSettingsSO* settings = nullptr;
  if (currentBuildSettings && currentBuildSettings->personalizedSetting)
    settings = currentBuildSettings->personalizedSetting->sceneSettings;
  if (!settings) {
    LogError("Scene loader has no scene settings", this);
  } else {
    initialSceneSO = settings->initialScene;
    allScenes = settings->allScenes;
  }
  // Initialize registers a node under its buildName, so the nodes must exist before the first
  // LoadScene looks one up.
  for (const SceneSO* so : allScenes) {
    if (!so) continue;
    GameObject* go = GameObject::Create(so->buildName, &transform());
    auto* node = go->AddComponent<SceneBehaviour>();
    node->Initialize(so);
    _sceneBehaviours.emplace_back(node);
  }
  _loadComplete = Subscription(SceneBehaviour::OnLoadComplete, [this](const SceneSO* s) { HandleLoadComplete(s); });
  _unloadComplete =
      Subscription(SceneBehaviour::OnUnloadComplete, [this](const SceneSO* s) { HandleUnloadComplete(s); });
  // A failed load counts as completed, or the sequence waiting for it would never end.
  _loadFailed = Subscription(SceneBehaviour::OnLoadFailed, [this](const SceneSO* s) { HandleLoadComplete(s); });
}

void SceneLoader::OnDestroy() {
  _loadComplete.Reset();
  _unloadComplete.Reset();
  _loadFailed.Reset();
  if (instance == this) instance = nullptr;
}

// Called while the arguments of the sequence are evaluated, so the operation is counted before the
// sequence takes its first step.
std::shared_ptr<SceneLoader::Completion> SceneLoader::BeginOperation(const SceneSO* loadTarget) {
  ++_workingCount;
  auto c = std::make_shared<Completion>();
  c->loadTarget = loadTarget;
  _pending.push_back(c);
  return c;
}

// An operation that is no longer pending is ignored, so a second call cannot take _workingCount
// down twice.
void SceneLoader::EndOperation(const std::shared_ptr<Completion>& c) {
  auto it = std::find(_pending.begin(), _pending.end(), c);
  if (it == _pending.end()) return;
  _pending.erase(it);
  --_workingCount;
}

// Several operations may be pending; a load marks just those whose loadTarget it matches.
void SceneLoader::HandleLoadComplete(const SceneSO* scene) {
  for (auto& c : _pending)
    if (SameScene(c->loadTarget, scene)) c->loaded = true;
}

// OnUnloadComplete names the last node that went, not the scene backed out to, so it cannot be
// matched against loadTarget and marks every pending operation.
void SceneLoader::HandleUnloadComplete(const SceneSO*) {
  for (auto& c : _pending) c->unloaded = true;
}

bool SceneLoader::IsLoaded(const SceneSO* scene) const {
  SceneBehaviour* node = SceneBehaviour::Find(scene);
  return node && node->isLoaded();
}

SequenceHandle SceneLoader::LoadScene(const SceneSO* scene, bool doTransition) {
  if (DEBUG) Log("Load scene " + (scene ? scene->buildName : std::string("(none)")), this);
  return StartSequence(LoadSceneCr(scene, doTransition, BeginOperation(scene)));
}

SequenceHandle SceneLoader::ReplaceScene(const SceneSO* scene) {
  if (DEBUG) Log("Replace scene with " + (scene ? scene->buildName : std::string("(none)")), this);
  return StartSequence(ReplaceSceneCr(scene, BeginOperation(scene)));
}

SequenceHandle SceneLoader::Back(bool doTransition) {
  if (DEBUG) Log("Back", this);
  return StartSequence(BackOperationCr(doTransition, BeginOperation(nullptr)));
}

Sequence SceneLoader::BackCr(bool doTransition) {
  // The operation runs on the loader, so it finishes even when the caller's scene goes.
  SequenceHandle h = Back(doTransition);
  co_await h;
}

Sequence SceneLoader::LoadSceneCr(const SceneSO* scene, bool doTransition, std::shared_ptr<Completion> c) {
  SceneBehaviour* current = SceneBehaviour::current();
  // Already there: covering would leave the cover up, since nothing is shown again to lift it.
  if (current && SameScene(current->mySceneSO(), scene)) {
    EndOperation(c);
    co_return;
  }
  if (doTransition) {
    if (TransitionCanvas* t = TransitionCanvas::instance) {
      SequenceHandle cover = t->ActivateTransition(true, false);
      co_await cover;
    }
  }
  // The home screen sits right under the root, and some screens under it: asked for from a branch
  // without the home screen (a level started alone), the tree backs out to the root and opens the
  // home screen first.
  bool underHome = std::any_of(underHomeSceneSOs.begin(), underHomeSceneSOs.end(),
                               [scene](const SceneSO* s) { return SameScene(s, scene); });
  if (homeSceneSO && (underHome || SameScene(scene, homeSceneSO)) && !IsLoaded(scene) && !IsLoaded(homeSceneSO)) {
    SceneBehaviour* root = RootNode();
    if (root && SceneBehaviour::current() != root) {
      Sequence back = LoadSubSceneAndWaitCr(root->mySceneSO(), c);
      co_await back;
      // The back-out has set unloaded; both flags are cleared so that a later wait does not take
      // it for its own end.
      c->loaded = c->unloaded = false;
    }
    if (underHome) {
      // HandleLoadComplete matches on loadTarget, so it names the home screen while that loads and
      // the wanted scene again afterwards. For a level started alone the tree shrinks to the root,
      // grows by the home screen, and the load below adds the wanted scene on top.
      c->loadTarget = homeSceneSO;
      Sequence home = LoadSubSceneAndWaitCr(homeSceneSO, c);
      co_await home;
      c->loadTarget = scene;
      c->loaded = c->unloaded = false;
    }
  }
  // Asked before the load, since afterwards the scene is loaded either way.
  bool backsOut = IsLoaded(scene);
  Sequence load = LoadSubSceneAndWaitCr(scene, c);
  co_await load;
  if (backsOut) {
    Sequence landed = AfterBackOutCr(c);
    co_await landed;
  }
  EndOperation(c);
}

SceneBehaviour* SceneLoader::RootNode() const {
  for (const auto& ref : _sceneBehaviours)
    if (SceneBehaviour* node = ref.Get(); node && node->mySceneSO()->isRootScene) return node;
  return nullptr;
}

// The caller's Completion is reused for the home screen's load; the caller still has to end it.
Sequence SceneLoader::AfterBackOutCr(std::shared_ptr<Completion> c) {
  SceneBehaviour* current = SceneBehaviour::current();
  if (!current) co_return;
  if (current->mySceneSO()->isRootScene) {
    // The root shows nothing: a way back that ends there goes on to the home screen.
    if (homeSceneSO) {
      c->loadTarget = homeSceneSO;
      c->loaded = c->unloaded = false;
      Sequence home = LoadSubSceneAndWaitCr(homeSceneSO, c);
      co_await home;
    }
    co_return;
  }
  // A scene that did not step aside for its child is not shown again, so nothing of its own lifts
  // a cover put up for the way back.
  TransitionCanvas* t = TransitionCanvas::instance;
  if (t && t->isActive() && current->mySceneSO()->subsceneStrategy != SubsceneStrategy::hide)
    t->ActivateTransition(false, false);
}

// Takes the tree from the current node to scene and returns when the matching event has come. An
// unknown scene, a missing current node and a scene that is already current return without
// waiting.
Sequence SceneLoader::LoadSubSceneAndWaitCr(const SceneSO* scene, std::shared_ptr<Completion> c) {
  SceneBehaviour* current = SceneBehaviour::current();
  if (!current) {
    LogError("There is no current scene to load a scene under", this);
    co_return;
  }
  SceneBehaviour* node = SceneBehaviour::Find(scene);
  if (!node) {
    current->LoadSubScene(scene);  // reports the unknown scene
    co_return;
  }
  // Already there: no event would ever come.
  if (node == current) co_return;
  bool backsOut = node->isLoaded();
  SequenceHandle h = current->LoadSubScene(scene);
  co_await h;
  if (backsOut) {
    // The event may already have come while h was awaited, so the flag is tested before waiting.
    if (!c->unloaded) {
      WaitUntil until{[c] { return c->unloaded; }};
      co_await until;
    }
  } else {
    if (!c->loaded) {
      WaitUntil until{[c] { return c->loaded; }};
      co_await until;
    }
  }
}

// Swaps the current scene for another under the same parent: with Level over LevelSelect,
// replacing it with Comic leaves Comic over LevelSelect.
Sequence SceneLoader::ReplaceSceneCr(const SceneSO* scene, std::shared_ptr<Completion> c) {
  SceneBehaviour* current = SceneBehaviour::current();
  if (!current || current->mySceneSO()->isRootScene) {
    LogError("Cannot unload root scene", this);
    EndOperation(c);
    co_return;
  }
  // Once this has ended the parent is current, and LoadSubSceneAndWaitCr picks it up as the node
  // to load under.
  SequenceHandle unloaded = current->Unload();
  co_await unloaded;
  // The back-out's own event is not the completion of the load that follows.
  c->loaded = c->unloaded = false;
  Sequence load = LoadSubSceneAndWaitCr(scene, c);
  co_await load;
  EndOperation(c);
}

Sequence SceneLoader::BackOperationCr(bool doTransition, std::shared_ptr<Completion> c) {
  if (doTransition) {
    if (TransitionCanvas* t = TransitionCanvas::instance) {
      SequenceHandle cover = t->ActivateTransition(true, false);
      co_await cover;
    }
  }
  SceneBehaviour* current = SceneBehaviour::current();
  // Unload on the root raises no event, so the wait below would never end; the root is turned away
  // first.
  if (!current || current->mySceneSO()->isRootScene) {
    if (current) current->Unload();  // reports it
    else LogError("Cannot unload root scene", this);
    EndOperation(c);
    co_return;
  }
  current->Unload();
  if (!c->unloaded) {
    WaitUntil until{[c] { return c->unloaded; }};
    co_await until;
  }
  Sequence landed = AfterBackOutCr(c);
  co_await landed;
  EndOperation(c);
}

void SceneLoader::LoadInitialIfNeeded() {
  int count = SceneManager::sceneCount();
  // Raised ahead of both branches, so listeners act before a scene is requested.
  OnBeforeOtherScenesLoaded.Raise(count);
  // With more than one scene in the engine, the extra ones are already there: LoadCr finds them by
  // name and attaches them to the tree without loading them again. Otherwise the initial scene is
  // requested.
  if (count > 1) {
    for (auto& ref : _sceneBehaviours) {
      SceneBehaviour* node = ref.Get();
      if (!node || node->mySceneSO()->isRootScene) continue;
      if (!SceneManager::GetSceneByName(node->mySceneSO()->buildName)) continue;
      if (SceneBehaviour* current = SceneBehaviour::current()) current->LoadSubScene(node->mySceneSO());
    }
    return;
  }
  if (!initialSceneSO) {
    LogError("Scene loader has no initial scene", this);
    return;
  }
  LoadScene(initialSceneSO, true);
}

// Unlike LoadInitialIfNeeded this asks for the initial scene whatever else is loaded; LoadSceneCr
// ends early when it is already current.
SequenceHandle SceneLoader::LoadInitial() { return LoadScene(initialSceneSO, true); }

SequenceHandle SceneLoader::LoadDummy() { return LoadScene(dummySceneSO, false); }
