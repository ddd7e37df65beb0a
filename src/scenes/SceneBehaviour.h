#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "scenes/SceneSO.h"

namespace engine {
class Scene;
}
class InScene;

// One node of the scene tree, made by the loader for each scene description. A node loads its
// scene additively under the node that opened it, shows and hides it through its controller, and
// backs out to its parent (or further up) when asked.
class SceneBehaviour : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;

  // A node has been loaded and shown; a back-out has finished (with the last node unloaded).
  static inline engine::Event<const SceneSO*> OnLoadComplete;
  static inline engine::Event<const SceneSO*> OnUnloadComplete;
  // A load was abandoned (the engine could not build the scene); the parent is current again.
  static inline engine::Event<const SceneSO*> OnLoadFailed;
  // A node's scene is being shown (loaded, or uncovered again when what was over it went).
  static inline engine::Event<const SceneSO*> OnSceneShown;

  // The node of the scene the player is in (the deepest loaded one); the root at start.
  static SceneBehaviour* current() { return _current.Get(); }
  // Every node by buildName.
  static SceneBehaviour* Find(const std::string& buildName);
  static SceneBehaviour* Find(const SceneSO* scene) { return scene ? Find(scene->buildName) : nullptr; }
  static const std::map<std::string, engine::Ref<SceneBehaviour>>& sceneBehaviours() { return _sceneBehaviours; }

  // Loaded and shown through the tree (the root counts as loaded while its scene is).
  bool isLoaded() const { return _isLoaded; }
  bool isLoading() const { return _isLoading; }
  // False while a child is on top.
  bool isActive() const { return _isActive; }
  const SceneSO* mySceneSO() const { return _mySceneSO; }
  // The engine's scene, while it is loaded.
  engine::Scene* myScene() const;
  InScene* inScene() const { return _inScene.Get(); }
  SceneBehaviour* superSceneBehaviour() const { return _superSceneBehaviour.Get(); }
  SceneBehaviour* subSceneBehaviour() const { return _subSceneBehaviour.Get(); }

  void Initialize(const SceneSO* sceneSO);
  // Starts the load sequence with superSceneBehaviour as the parent.
  engine::SequenceHandle Load(SceneBehaviour* superSceneBehaviour);
  // Backs out to the parent.
  engine::SequenceHandle Unload();
  // Backs out until that scene is the current one.
  engine::SequenceHandle UnloadUntil(const SceneSO* scene);
  // On the current node: loads the child under this one, or backs out to it when it is already in
  // the tree. The handle is this node's hiding, when it hides for the child.
  engine::SequenceHandle LoadSubScene(const SceneSO* child);
  engine::SequenceHandle SetVisibility(bool visible);
  // The child has gone: this node takes over again.
  void HandleUnloadSubScene();
  // The scene description level steps up the parent chain; null when the chain ends first.
  const SceneSO* GetSuperScene(int level) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  static void EnsureResetHook();
  engine::Sequence LoadCr(engine::Ref<SceneBehaviour> parent);
  engine::Sequence UnloadCr(const SceneSO* target);

  static inline std::map<std::string, engine::Ref<SceneBehaviour>> _sceneBehaviours;
  static inline engine::Ref<SceneBehaviour> _current;

  bool _isLoaded = false;
  const SceneSO* _mySceneSO = nullptr;
  int _sceneHandle = 0;  // the engine scene's handle, 0 when unknown
  engine::Ref<InScene> _inScene;
  engine::Ref<SceneBehaviour> _subSceneBehaviour;
  engine::Ref<SceneBehaviour> _superSceneBehaviour;
  bool _isLoading = false;
  bool _isActive = true;
};
