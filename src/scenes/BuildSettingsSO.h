#pragma once
#include <vector>

#include "scenes/SceneSO.h"

// The scenes of one build: the first one loaded under the root, and every scene of the tree
// (the root included), in the order their nodes are made.
struct SceneSettingsSO {
  const SceneSO* initialScene = nullptr;
  std::vector<const SceneSO*> allScenes;
};

// One build variant; only its scene settings are read at run time.
struct PersonalizedBuildSettingSO {
  const SceneSettingsSO* sceneSettings = nullptr;
};

// Build configuration, not read at run time.
struct GlobalBuildSettingsSO {
  int version = 2;
  int buildNumber = 1;
};

struct CurrentBuildSettingsSO {
  const GlobalBuildSettingsSO* globalSetting = nullptr;
  const PersonalizedBuildSettingSO* personalizedSetting = nullptr;
};

// The list of build variants, for the build tools; not read at run time.
struct PersonalizedBuildListItem {
  const PersonalizedBuildSettingSO* entry = nullptr;
  bool active = false;
};
struct PersonalizedBuildSettingsSO {
  std::vector<PersonalizedBuildListItem> entries;
};
