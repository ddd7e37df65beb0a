/*
 * Picks the starting level and level slice when the scene loader signals that other scenes are
 * about to load. It listens from Awake until OnDestroy. The saved level is set first, so the
 * Valentine's choice made later can replace it.
 */
#include "play/SetInitialCurrentLevel.h"

#include "platform/FeaturesManager.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/SceneLoader.h"

namespace {
constexpr LevelInfo LAST_STORY_LEVEL{5, 15};
constexpr LevelInfo FIRST_VALENTINES_LEVEL{10, 0};
}  // namespace

void SetInitialCurrentLevel::Awake() {
  _onBeforeLoad = engine::Subscription(SceneLoader::OnBeforeOtherScenesLoaded,
                                       [this](int scenesLoaded) { HandleBeforeOtherScenesLoaded(scenesLoaded); });
}

void SetInitialCurrentLevel::OnDestroy() { _onBeforeLoad.Reset(); }

void SetInitialCurrentLevel::HandleBeforeOtherScenesLoaded(int scenesLoaded) {
  // With any other count the level in CurrentLevel is left alone here, while the slice below is
  // still set.
  if (scenesLoaded == SCENES_AT_NORMAL_START) CurrentLevel::SetLevel(ProgressLoaderSaver::GetCurrentLevel());
  FeaturesManager* features = FeaturesManager::instance();
  if (!features) return;
  if (!features->enableValentinesLevels) {
    CurrentLevel::SetLevelSlice(features->mainLevelSlice);
    return;
  }
  // The Valentine's record is looked up only once level {5, 15} is completed, because a lookup
  // creates and saves a missing record.
  CurrentLevel::SetLevelSlice(features->valentinesLevelSlice);
  // Straight into the new levels for a player who finished the story.
  if (ProgressLoaderSaver::GetLevelProgress(LAST_STORY_LEVEL)->levelStats.isCompleted &&
      !ProgressLoaderSaver::GetLevelProgress(FIRST_VALENTINES_LEVEL)->levelStats.isCompleted)
    CurrentLevel::SetLevel(FIRST_VALENTINES_LEVEL);
}
