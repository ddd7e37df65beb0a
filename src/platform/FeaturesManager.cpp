/*
 * Decides which levels and features are on: shipped constants first, then the overrides of the
 * run. SetOverrides only checks and stores the list; the values take effect when
 * ApplyShippedSwitches next runs on an object. Switch maps names to flags for both, so a name that
 * passes the check can also be applied.
 */
#include "platform/FeaturesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {

// Story worlds 1 to 5 (16 levels each) and world 6 with the two closing levels; the Valentine's
// levels start in world 10.
const LevelSlice SHIPPED_MAIN_SLICE{{1, 2, 3, 4, 5, 6}, 16};
const LevelSlice SHIPPED_VALENTINES_SLICE{{10}, 16};
constexpr bool SHIPPED_VALENTINES_LEVELS = false;

}  // namespace

FeaturesManager* FeaturesManager::instance() {
  if (FeaturesManager* cached = _instance.Get()) return cached;
  for (engine::Scene* scene : engine::SceneManager::loadedScenes()) {
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      if (FeaturesManager* found = root->GetComponentInChildren<FeaturesManager>()) {
        // An object about to be destroyed must not be cached, so the search moves on to the next
        // root.
        if (found->isDestroyPending()) continue;
        _instance = engine::Ref<FeaturesManager>(found);
        return found;
      }
    }
  }
  return nullptr;
}

namespace {

// The on/off switches by name, on `f`; null for a name that is no switch. With no object, a
// known name gives a stand-in, so names can be checked before the object exists.
bool* Switch(FeaturesManager* f, const std::string& name) {
  // This flag is static, so a member pointer in the table below cannot refer to it.
  if (name == "disableCopyLevelsToLocalStorage") return &FeaturesManager::disableCopyLevelsToLocalStorage;
  struct Entry {
    const char* name;
    bool FeaturesManager::*member;
  };
  static const Entry entries[] = {
      {"enableChallengeMode", &FeaturesManager::enableChallengeMode},
      {"allowControllerInput", &FeaturesManager::allowControllerInput},
      {"saveProgressToStoredSettings", &FeaturesManager::saveProgressToStoredSettings},
      {"showExtraSplashScreens", &FeaturesManager::showExtraSplashScreens},
      {"showSonyLevel", &FeaturesManager::showSonyLevel},
      {"enableValentinesLevels", &FeaturesManager::enableValentinesLevels},
  };
  static bool standIn = false;
  for (const Entry& e : entries)
    if (name == e.name) return f ? &(f->*(e.member)) : &standIn;
  return nullptr;
}

}  // namespace

bool FeaturesManager::IsSwitchName(const std::string& name) { return Switch(nullptr, name) != nullptr; }

std::string FeaturesManager::SetOverrides(const std::vector<std::pair<std::string, bool>>& overrides) {
  // All names are checked before anything is stored, so one unknown name leaves the earlier
  // overrides in force.
  for (const auto& [name, value] : overrides)
    if (!IsSwitchName(name)) return name;
  _overrides = overrides;
  return "";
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
  enableValentinesLevels = SHIPPED_VALENTINES_LEVELS;
  // SetOverrides admits known names only, so Switch does not give null here. If a name occurs
  // twice, the later value wins.
  for (const auto& [name, value] : _overrides) *Switch(this, name) = value;
}

bool FeaturesManager::IsSwitchedOff(LevelInfo level, const std::vector<std::pair<std::string, bool>>& overrides) {
  bool valentines = SHIPPED_VALENTINES_LEVELS;
  for (const auto& [name, value] : overrides)
    if (name == "enableValentinesLevels") valentines = value;
  // With no overrides, world 10 level 3 lies in the Valentine's slice only and gives true; world 2
  // level 3 gives false, and so does world 10 level 16, since level numbers must stay below 16.
  return !valentines && SHIPPED_VALENTINES_SLICE.IsWithinSlice(level) && !SHIPPED_MAIN_SLICE.IsWithinSlice(level);
}
