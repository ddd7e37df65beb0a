// The level selection's editing buttons in developer mode, in the real game from its first scene.
#include <gtest/gtest.h>

#include "editor/InSceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelJson.h"
#include "level/LevelLoaderSaver.h"
#include "menus/LevelButton.h"
#include "platform/DeveloperMode.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "support/RunRecording.h"
#include "support/SaveFixtures.h"

using namespace engine;

namespace {

// Plays from the menu to the level selection in developer mode, presses the small editing buttons
// on a level's button, and checks the outcome in the level registry, in the saved files and in the
// list itself. Buttons are found by the level they carry and clicked at their place on screen.
// Levels are told apart by their written tiles, since their numbers change as they are swapped or
// removed.
class LevelEditButtonsTest : public ::testing::Test {
 protected:
  // Set before the test body starts its session, so the selection is built with the developer
  // buttons showing.
  void SetUp() override { DeveloperMode::isDevMode = true; }
  void TearDown() override {
    DeveloperMode::isDevMode = false;
    // The registry is static and these tests add, swap and remove levels in it, so it must not
    // carry over into the next test.
    BlueprintHolder::Reset();
    ProgressLoaderSaver::Reset();
    CurrentLevel::Reset();
  }
  // Searched afresh for each press, so no pointer is kept across a change to the list or the
  // scene. After a swap, the same level number finds whichever button carries it now.
  static LevelButton* ButtonOf(LevelInfo level) {
    Scene* scene = SceneManager::GetSceneByName("LevelSelect");
    if (!scene) return nullptr;
    for (GameObject* root : scene->GetRootGameObjects())
      for (LevelButton* b : root->GetComponentsInChildren<LevelButton>())
        if (b->levelInfo() == level) return b;
    return nullptr;
  }
  // Window pixels (origin top-left) of a child of a level button.
  static std::optional<SDL_Point> At(LevelInfo level, const std::string& child) {
    LevelButton* b = ButtonOf(level);
    if (!b) return std::nullopt;
    // Inactive children are passed over, so a hidden button gives no point and the press fails
    // instead of clicking an empty spot.
    for (ui::RectTransform* rt : b->gameObject().GetComponentsInChildren<ui::RectTransform>())
      if (rt->gameObject().name() == child && rt->gameObject().activeInHierarchy()) {
        Rect r = rt->screenRect();
        // Flips y from bottom-left to top-left: in a window 960 high, a rect at y 100 with height
        // 40 has its centre at 120, which becomes 840.
        return SDL_Point{static_cast<int>(r.x + r.width / 2), Screen::height() - static_cast<int>(r.y + r.height / 2)};
      }
    return std::nullopt;
  }
  // The level's JSON up to its levelInfo key, so the same content in two different slots compares
  // equal. A level that is missing or cannot be written gives an empty string.
  static std::string Tiles(LevelInfo level) {
    auto b = BlueprintHolder::GetBlueprint(level);
    if (!b) return "";
    std::string j = LevelJson::Write(*b).value_or("");
    return j.substr(0, j.find("\"levelInfo\""));
  }
  void Press(RunSession& s, LevelInfo level, const std::string& child) {
    std::optional<SDL_Point> p = At(level, child);
    ASSERT_TRUE(p.has_value()) << child;
    s.ClickAt(static_cast<float>(p->x), static_cast<float>(p->y));
    s.Frames(10);
  }
};

TEST_F(LevelEditButtonsTest, DeveloperButtonsDuplicateAndSwapLevelsAndALevelOpensTheEditor) {
  RunStart start;
  start.settings = PastTheFirstLevel();
  RunSession s(start);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  ASSERT_TRUE(s.Click("Play"));
  ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
  s.Frames(30);
  ASSERT_NE(ButtonOf({1, 0}), nullptr);
  EXPECT_TRUE(ButtonOf({1, 0})->devButtons->activeSelf());
  EXPECT_FALSE(ButtonOf({1, 0})->customButtons->activeSelf());

  const int count = BlueprintHolder::LevelCountOf(1);
  const std::string first = Tiles({1, 0}), second = Tiles({1, 1}), third = Tiles({1, 2});
  // With equal tiles the swap below could not be seen.
  ASSERT_NE(first, second);
  Press(s, {1, 0}, "LevelDuplicate");
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), count + 1);
  // Levels count from 0, so the old count is the index of the copy at the end: with 10 levels, 0
  // to 9, the copy is number 10.
  EXPECT_EQ(Tiles({1, count}), first);
  Press(s, {1, 0}, "LevelRight");
  EXPECT_EQ(Tiles({1, 0}), second);
  EXPECT_EQ(Tiles({1, 1}), first);

  // Two presses of remove keep the level, the third removes it and the later levels close up.
  Press(s, {1, 1}, "LevelRemove");
  Press(s, {1, 1}, "LevelRemove");
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), count + 1);
  Press(s, {1, 1}, "LevelRemove");
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), count);
  // Slot 1 held the first level's tiles since the swap; with those removed, the third level moves
  // from 2 to 1.
  EXPECT_EQ(Tiles({1, 1}), third);

  // A level of a developer world opens in the editor: the first click selects, the second opens.
  for (int i = 0; i < 2; ++i) {
    // Looked up on each pass, so the second click still hits if the first one moved the list.
    std::optional<SDL_Point> p = At({1, 2}, "Face");
    ASSERT_TRUE(p.has_value());
    s.ClickAt(static_cast<float>(p->x), static_cast<float>(p->y));
    s.Frames(10);
  }
  ASSERT_TRUE(s.WaitForScene("Builder"));
  ASSERT_TRUE(s.WaitUntil([] { return InSceneBuilder::instance && InSceneBuilder::instance->isReady(); }));
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, 2));
  // Nothing was edited, so Escape leaves without the question about unsaved work.
  s.Key(SDLK_ESCAPE);
  ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
}

// New level and new world: each made through the registry, opened in the editor, written to the
// user data dir, and on the level selection when the editor is left.
TEST_F(LevelEditButtonsTest, NewLevelAndNewCustomWorldOpenInTheEditorAndAreListed) {
  RunStart start;
  start.settings = PastTheFirstLevel();
  RunSession s(start);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  ASSERT_TRUE(s.Click("Play"));
  ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
  s.Frames(30);

  const int count = BlueprintHolder::LevelCountOf(1);
  Press(s, {1, 0}, "LevelNew");
  ASSERT_TRUE(s.WaitForScene("Builder"));
  ASSERT_TRUE(s.WaitUntil([] { return InSceneBuilder::instance && InSceneBuilder::instance->isReady(); }));
  // The new level goes to the end of its world, so its index is the count taken before the press.
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, count));
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), count + 1);
  EXPECT_TRUE(LevelLoaderSaver::LevelExistsInFile(1, count));
  s.Key(SDLK_ESCAPE);
  ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
  s.Frames(30);

  // Back on the level just made, which the list has scrolled to; its own button makes the world.
  ASSERT_NE(LevelButton::selectedLevelButton(), nullptr);
  EXPECT_EQ(LevelButton::selectedLevelButton()->levelInfo(), LevelInfo(1, count));
  // Read before the press, because creating the world takes this number.
  const std::int32_t world = BlueprintHolder::FreeWorldNumber();
  ASSERT_FALSE(BlueprintHolder::DoesWorldExist(world));
  Press(s, {1, count}, "WorldNew");
  ASSERT_TRUE(s.WaitForScene("Builder"));
  ASSERT_TRUE(s.WaitUntil([] { return InSceneBuilder::instance && InSceneBuilder::instance->isReady(); }));
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(world, 0));
  EXPECT_EQ(LevelLoaderSaver::LoadWorldFromFile(world), WorldInfo(world, true, false, false));
  EXPECT_TRUE(LevelLoaderSaver::LevelExistsInFile(world, 0));
  EXPECT_EQ(BlueprintHolder::LevelCountOf(world), 1);
  s.Key(SDLK_ESCAPE);
  ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
  s.Frames(30);
  EXPECT_NE(ButtonOf({world, 0}), nullptr);
  EXPECT_NE(ButtonOf({1, count}), nullptr);
}

}  // namespace
