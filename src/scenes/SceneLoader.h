#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "scenes/BuildSettingsSO.h"
#include "scenes/SceneSO.h"

class SceneBehaviour;

// The scene tree's entry point, on the root scene. Makes one node per scene description at
// creation and runs the operations that move through the tree: load a scene (or back out to it
// when it is already open), replace the current scene, back out. One operation at a time by
// convention; isWorking tells callers to wait.
class SceneLoader : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;
  static inline SceneLoader* instance = nullptr;

  // Raised by LoadInitialIfNeeded before anything is loaded under the root, with the number of
  // scenes the engine has loaded.
  static inline engine::Event<int> OnBeforeOtherScenesLoaded;

  // Scene values, set before the object is activated.
  const CurrentBuildSettingsSO* currentBuildSettings = nullptr;
  const SceneSO* dummySceneSO = nullptr;
  // Where a way back that would end on the root (which shows nothing) goes instead: the main menu.
  const SceneSO* homeSceneSO = nullptr;
  // Screens whose place is under the home screen (the level selection).
  std::vector<const SceneSO*> underHomeSceneSOs;

  // Taken from the scene settings at creation.
  const SceneSO* initialSceneSO = nullptr;
  std::vector<const SceneSO*> allScenes;

  // A load, replace or back-out is in progress.
  bool isWorking() const { return _workingCount > 0; }

  // Loads scene as a sub-scene of the current one (covering the screen first when asked), or backs
  // out to it when it is already in the tree. Finishes when the scene is shown (or backed out to).
  engine::SequenceHandle LoadScene(const SceneSO* scene, bool doTransition);
  // Unloads the current scene, then loads scene under its parent.
  engine::SequenceHandle ReplaceScene(const SceneSO* scene);
  // Unloads the current scene and returns to its parent.
  engine::SequenceHandle Back(bool doTransition);
  engine::Sequence BackCr(bool doTransition);
  bool IsLoaded(const SceneSO* scene) const;

  // The start-up step: loads the initial scene, or adopts the scenes a developer opened together
  // with the root.
  void LoadInitialIfNeeded();
  // Developer commands.
  engine::SequenceHandle LoadInitial();
  engine::SequenceHandle LoadDummy();

  const std::vector<engine::Ref<SceneBehaviour>>& sceneBehaviours() const { return _sceneBehaviours; }

  void Awake() override;
  void OnDestroy() override;

 private:
  // The completion events seen since an operation began; the operation ends on the one it needs.
  struct Completion {
    const SceneSO* loadTarget = nullptr;
    bool loaded = false;    // OnLoadComplete (or OnLoadFailed) of loadTarget
    bool unloaded = false;  // any OnUnloadComplete
  };
  std::shared_ptr<Completion> BeginOperation(const SceneSO* loadTarget);
  void EndOperation(const std::shared_ptr<Completion>& c);
  void HandleLoadComplete(const SceneSO* scene);
  void HandleUnloadComplete(const SceneSO* scene);
  engine::Sequence LoadSceneCr(const SceneSO* scene, bool doTransition, std::shared_ptr<Completion> c);
  engine::Sequence ReplaceSceneCr(const SceneSO* scene, std::shared_ptr<Completion> c);
  engine::Sequence BackOperationCr(bool doTransition, std::shared_ptr<Completion> c);
  // After a back-out: on from the root to the home screen, or the cover lifted over a scene that
  // is not shown again.
  engine::Sequence AfterBackOutCr(std::shared_ptr<Completion> c);
  SceneBehaviour* RootNode() const;
  // Loads the child under the current node and waits until it is shown or backed out to.
  engine::Sequence LoadSubSceneAndWaitCr(const SceneSO* scene, std::shared_ptr<Completion> c);

  int _workingCount = 0;
  std::vector<std::shared_ptr<Completion>> _pending;
  std::vector<engine::Ref<SceneBehaviour>> _sceneBehaviours;
  engine::Subscription _loadComplete, _unloadComplete, _loadFailed;
};
