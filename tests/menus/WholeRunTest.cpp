#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "level/Blueprint.h"
#include "level/LevelGenerator.h"
#include "level/LevelSection.h"
#include "menus/LevelButton.h"
#include "menus/SwipeWorlds.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneAssets.h"

using namespace engine;

namespace {

// From start-up into a level: the scenes shown on the way and the level that started.
class WholeRunTest : public MenuTest {
 protected:
  void StartToMenu() {
    StartGame();
    ASSERT_TRUE(SettleIn("Menu"));
    EXPECT_TRUE(CanvasShown("Menu"));
    EXPECT_EQ(SelectedName(), "Play");  // the play page's button has the focus
    MaybeSaveShot("menu");
  }
  void ExpectSelectionOn(LevelInfo level) {
    ASSERT_TRUE(SettleIn("LevelSelect"));
    EXPECT_TRUE(CanvasShown("LevelSelect"));
    EXPECT_FALSE(CanvasShown("Menu"));
    ASSERT_NE(LevelButton::selectedLevelButton(), nullptr);
    EXPECT_EQ(LevelButton::selectedLevelButton()->levelInfo(), level);
    EXPECT_EQ(CurrentLevel::levelInfo(), level);
  }
  // The level scene plays that level.
  void ExpectLevelStarted(LevelInfo level) {
    ASSERT_TRUE(SettleIn("LevelBase", 1200)) << Current() << " " << Settled() << " " << TransitionCanvas::instance->isWorking();
    auto* scene = static_cast<LevelScene*>(SceneBehaviour::Find("Level")->inScene());
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(RunUntil([&] { return scene->levelGenerator->currentSection() != nullptr; }, 300));
    EXPECT_EQ(scene->levelGenerator->currentSection()->blueprint->levelInfo, level);
    EXPECT_EQ(CurrentLevel::levelInfo(), level);
    EXPECT_EQ(SceneBehaviour::Find("Level")->superSceneBehaviour(), SceneBehaviour::Find("LevelSelect"));
    EXPECT_FALSE(CanvasShown("LevelSelect"));
  }
};

TEST_F(WholeRunTest, ByMouseIntoTheFourthLevel) {
  CompleteLevelsBefore(3);
  StartToMenu();
  ASSERT_TRUE(Click("Menu", "Play"));
  ExpectSelectionOn({1, 3});
  MaybeSaveShot("level-select");
  // A locked level refuses with the lock's sound; a completed one is selected by the first click.
  _audio.Clear();
  ASSERT_TRUE(Click("LevelSelect", "Level 1-5"));
  Frames(5);
  EXPECT_TRUE(_audio.CountEvent("ui_lock_locked") > 0);
  EXPECT_EQ(LevelButton::selectedLevelButton()->levelInfo(), (LevelInfo{1, 3}));
  ASSERT_TRUE(Click("LevelSelect", "Level 1-1"));
  Frames(5);
  EXPECT_EQ(LevelButton::selectedLevelButton()->levelInfo(), (LevelInfo{1, 1}));
  EXPECT_EQ(Current(), "LevelSelect");
  EXPECT_EQ(CurrentLevel::playType, PlayType::replay);
  // The fourth level: the first click selects, the second plays it, in story play.
  ASSERT_TRUE(Click("LevelSelect", "Level 1-3"));
  Frames(5);
  EXPECT_EQ(Current(), "LevelSelect");
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
  ASSERT_TRUE(Click("LevelSelect", "Level 1-3"));
  ExpectLevelStarted({1, 3});
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
}

TEST_F(WholeRunTest, ByKeyboardIntoTheFourthLevel) {
  CompleteLevelsBefore(3);
  StartToMenu();
  Key(KeyCode::returnKey);
  ExpectSelectionOn({1, 3});
  // Down leads to a locked level: the selection stays; up and down again come back.
  Key(KeyCode::downArrow);
  Frames(5);
  EXPECT_EQ(LevelButton::selectedLevelButton()->levelInfo(), (LevelInfo{1, 3}));
  Key(KeyCode::upArrow);
  Frames(5);
  EXPECT_EQ(LevelButton::selectedLevelButton()->levelInfo(), (LevelInfo{1, 2}));
  Key(KeyCode::downArrow);
  Frames(5);
  EXPECT_EQ(LevelButton::selectedLevelButton()->levelInfo(), (LevelInfo{1, 3}));
  Key(KeyCode::returnKey);
  ExpectLevelStarted({1, 3});
}

TEST_F(WholeRunTest, ByControllerIntoTheFourthLevel) {
  CompleteLevelsBefore(3);
  StartToMenu();
  PadPress(GamepadButton::a);
  ExpectSelectionOn({1, 3});
  StickPush({0, 1});
  EXPECT_EQ(LevelButton::selectedLevelButton()->levelInfo(), (LevelInfo{1, 2}));
  StickPush({0, -1});
  EXPECT_EQ(LevelButton::selectedLevelButton()->levelInfo(), (LevelInfo{1, 3}));
  PadPress(GamepadButton::a);
  ExpectLevelStarted({1, 3});
}

TEST_F(WholeRunTest, ANewPlayerGoesStraightIntoTheFirstLevelAndCanComeBackToTheSelection) {
  StartToMenu();
  ASSERT_TRUE(Click("Menu", "Play"));
  // The story's comic comes first; its skip button leads into the level.
  ASSERT_TRUE(SettleIn("Comic"));
  ASSERT_TRUE(Click("Comic", "Skip"));
  ExpectLevelStarted({1, 0});
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
  // Backing out of the level shows the selection instead of sending the player in again.
  SceneLoader::instance->LoadScene(&SceneAssets::LevelSelect(), true);
  ASSERT_TRUE(SettleIn("LevelSelect"));
  EXPECT_TRUE(CanvasShown("LevelSelect"));
  ASSERT_NE(LevelButton::selectedLevelButton(), nullptr);
  EXPECT_EQ(LevelButton::selectedLevelButton()->levelInfo(), (LevelInfo{1, 0}));
  // And escape leads on to the menu.
  Key(KeyCode::escape);
  ASSERT_TRUE(SettleIn("Menu"));
  EXPECT_TRUE(CanvasShown("Menu"));
  EXPECT_FALSE(CanvasShown("LevelSelect"));
}

}  // namespace
