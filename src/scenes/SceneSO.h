#pragma once
#include <string>

// How a scene is entered; authored with the scene for the record, nothing reads it at run time.
enum class TransitionType { none = 0, full = 1, outOnly = 2 };
// What backing out of a scene does with it: unload it, or keep it loaded and only hide it.
enum class UnloadStrategy { unload = 0, hide = 1 };
// What a scene does while a sub-scene is on top of it: nothing, or hide.
enum class SubsceneStrategy { none = 0, hide = 1 };

// The description of one scene of the tree. buildName is the engine's name of the scene and the
// key of its node. Descriptions are authored once (SceneAssets) and compared by buildName.
struct SceneSO {
  std::string buildName;
  bool isRootScene = false;
  TransitionType transition = TransitionType::none;
  UnloadStrategy unloadStrategy = UnloadStrategy::unload;
  SubsceneStrategy subsceneStrategy = SubsceneStrategy::none;
};

inline bool SameScene(const SceneSO* a, const SceneSO* b) {
  return a && b && (a == b || a->buildName == b->buildName);
}
