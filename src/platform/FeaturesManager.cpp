#include "platform/FeaturesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {

// Story worlds 1 to 5 (16 levels each) and world 6 with the two closing levels; the Valentine's
// levels start in world 10.
const LevelSlice SHIPPED_MAIN_SLICE{{1, 2, 3, 4, 5, 6}, 16};
const LevelSlice SHIPPED_VALENTINES_SLICE{{10}, 16};

}  // namespace

FeaturesManager* FeaturesManager::instance() {
  if (FeaturesManager* cached = _instance.Get()) return cached;
  for (engine::Scene* scene : engine::SceneManager::loadedScenes()) {
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      if (FeaturesManager* found = root->GetComponentInChildren<FeaturesManager>()) {
        if (found->isDestroyPending()) continue;
        _instance = engine::Ref<FeaturesManager>(found);
        return found;
      }
    }
  }
  return nullptr;
}

void FeaturesManager::ApplyShippedSwitches() {
  mainLevelSlice = SHIPPED_MAIN_SLICE;
  valentinesLevelSlice = SHIPPED_VALENTINES_SLICE;
  enableChallengeMode = true;
  allowControllerInput = true;
  saveProgressToStoredSettings = true;
  disableCopyLevelsToLocalStorage = true;
  showExtraSplashScreens = false;
  showSonyLevel = false;
  enableValentinesLevels = false;
}
