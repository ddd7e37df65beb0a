/*
 * Raises the scene loader's start event at a SetInitialCurrentLevel component and checks which
 * level and slice CurrentLevel then holds. The fixture supplies the inputs: a features component
 * with two slices and a saved level {3, 4}. The number raised with the event decides whether the
 * saved level is taken: 1 takes it, 2 leaves the level alone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "platform/FeaturesManager.h"
#include "play/CurrentLevel.h"
#include "play/ProgressTestSupport.h"
#include "play/SetInitialCurrentLevel.h"
#include "scenes/SceneLoader.h"

namespace {

class SetInitialCurrentLevelTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    features = engine::GameObject::Create("Features")->AddComponent<FeaturesManager>();
    features->mainLevelSlice = LevelSlice{{1, 2, 3, 4, 5, 6}, 16};
    features->valentinesLevelSlice = LevelSlice{{10}, 16};
    engine::GameObject::Create("Initial")->AddComponent<SetInitialCurrentLevel>();
    // Saved after the component is added, yet the tests expect it, so it has to be read no earlier
    // than this point.
    ProgressLoaderSaver::SetCurrentLevel({3, 4});
  }
  FeaturesManager* features = nullptr;
};

TEST_F(SetInitialCurrentLevelTest, ANormalStartTakesTheSavedLevelAndTheMainSlice) {
  SceneLoader::OnBeforeOtherScenesLoaded.Raise(1);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(3, 4));
  EXPECT_EQ(CurrentLevel::levelSlice(), features->mainLevelSlice);
}

TEST_F(SetInitialCurrentLevelTest, AStartWithMoreScenesKeepsTheLevelButStillSetsTheSlice) {
  // Differs from the saved {3, 4}, so a start that wrongly took the save would show.
  CurrentLevel::SetLevel({2, 1});
  SceneLoader::OnBeforeOtherScenesLoaded.Raise(2);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(2, 1));
  EXPECT_EQ(CurrentLevel::levelSlice(), features->mainLevelSlice);
}

TEST_F(SetInitialCurrentLevelTest, TheValentinesStartDependsOnTheStoryAndTheFirstNewLevel) {
  struct Case {
    bool storyDone, firstNewDone;
    LevelInfo start;
  };
  // Outside the Valentines slice the level becomes its first world's level 0 anyway.
  const Case cases[] = {{true, false, {10, 0}}, {false, false, {10, 0}}, {true, true, {10, 0}}};
  for (const Case& c : cases) {
    ProgressLoaderSaver::GetLevelProgress({5, 15})->levelStats.isCompleted = c.storyDone;
    ProgressLoaderSaver::GetLevelProgress({10, 0})->levelStats.isCompleted = c.firstNewDone;
    features->enableValentinesLevels = true;
    SceneLoader::OnBeforeOtherScenesLoaded.Raise(1);
    EXPECT_EQ(CurrentLevel::levelInfo(), c.start);
    EXPECT_EQ(CurrentLevel::levelSlice(), features->valentinesLevelSlice);
  }
  // A saved level inside the Valentines slice is kept unless the story was just finished.
  ProgressLoaderSaver::SetCurrentLevel({10, 3});
  ProgressLoaderSaver::GetLevelProgress({10, 0})->levelStats.isCompleted = true;
  SceneLoader::OnBeforeOtherScenesLoaded.Raise(1);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(10, 3));
  // The loop's last row left {5, 15} completed. Clearing {10, 0} therefore recreates a story just
  // finished, and the saved {10, 3} gives way to {10, 0}.
  ProgressLoaderSaver::GetLevelProgress({10, 0})->levelStats.isCompleted = false;
  SceneLoader::OnBeforeOtherScenesLoaded.Raise(1);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(10, 0));
}

}  // namespace
