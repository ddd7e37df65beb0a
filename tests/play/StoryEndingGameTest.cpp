// The story's ending in the real game, over the packaged levels: the last regular level goes on to
// the finale, the finale's win shows the end scene and the end scene goes back to the menu; the
// epilogue, chosen on the level selection, goes back to the menu.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "bubble/Bubble.h"
#include "elements/WinZone.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Graphics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "level/BlueprintHolder.h"
#include "menus/LevelButton.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneLoader.h"
#include "support/GameDriver.h"
#include "support/RunRecording.h"
#include "BuildPaths.h"

namespace {

// With MULLOOP_SCENE_SHOTS=<dir>, what the screen shows now, for looking at.
void MaybeSaveShot(const std::string& name) {
  const char* d = std::getenv("MULLOOP_SCENE_SHOTS");
  if (!d || !*d) return;
  std::filesystem::create_directories(d);
  engine::Graphics::SaveScreenshot((std::filesystem::path(d) / (name + ".png")).string());
}

bool OnUncoveredMenu() { return GameDriver::Current() == "Menu" && GameDriver::Uncovered(); }
bool BubbleOut() { return Bubble::instance && !Bubble::instance->isHidden() && !Bubble::instance->isDead(); }

// Plays the level shown now to its win: the bubble is put on the goal, as a good shot would.
bool WinShownLevel(GameDriver& game) {
  if (!game.RunUntil(BubbleOut, 900) || !WinZone::current()) return false;
  Bubble::instance->Spawn(WinZone::current()->transform().position());
  return game.RunUntil([] { return Bubble::instance->isWinning(); }, 120);
}

// Opens the level scene on `level` in story play, as the menu's Play does for the current level.
void OpenLevel(GameDriver& game, LevelInfo level) {
  CurrentLevel::SetLevel(level);
  CurrentLevel::playType = PlayType::story;
  SceneLoader::instance->LoadScene(&SceneAssets::Level(), true);
  game.RunUntil([] { return GameDriver::Current() == "LevelBase" || GameDriver::Current() == "Level"; }, 600);
}

TEST(StoryEndingGameTest, TheLastRegularLevelGoesThroughTheFinaleAndTheEndSceneToTheMenu) {
  BlueprintHolder::Reset();
  GameDriver game;
  ASSERT_TRUE(game.RunUntil(OnUncoveredMenu, 900));
  // Whichever world comes last before the closing world in this build.
  std::optional<LevelInfo> last = CurrentLevel::LastRegularStoryLevel(CurrentLevel::levelSlice());
  ASSERT_TRUE(last);
  EXPECT_LT(last->worldNum, CurrentLevel::CLOSING_WORLD);
  EXPECT_GE(last->worldNum, 3);
  EXPECT_EQ(last->levelNum, BlueprintHolder::LevelCountOf(last->worldNum) - 1);
  ASSERT_TRUE(BlueprintHolder::DoesLevelExist(CurrentLevel::FINALE_LEVEL));

  int starts = 0;
  engine::Subscription onStart(InSceneLevel::OnStartNewLevel, [&] { ++starts; });
  OpenLevel(game, *last);
  ASSERT_TRUE(WinShownLevel(game));
  ASSERT_TRUE(game.RunUntil([&] { return starts == 2; }, 900)) << GameDriver::State();
  EXPECT_EQ(CurrentLevel::levelInfo(), CurrentLevel::FINALE_LEVEL);
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
  game.Frames(60);
  MaybeSaveShot("finale");

  ASSERT_TRUE(WinShownLevel(game));
  ASSERT_TRUE(game.RunUntil([] { return GameDriver::Current() == "End" && GameDriver::Uncovered(); }, 900))
      << GameDriver::State();
  EXPECT_EQ(starts, 2) << "no level comes after the finale";
  game.Frames(120);
  MaybeSaveShot("end");
  // Escape leaves the credits for the menu.
  game.Key(engine::KeyCode::escape);
  ASSERT_TRUE(game.RunUntil(OnUncoveredMenu, 900)) << GameDriver::State();
  EXPECT_FALSE(GameDriver::Clickables().empty());
}

// A player's save with every level before `upTo` won (in the worlds the build holds), on `upTo`.
std::string ProgressUpTo(LevelInfo upTo) {
  nlohmann::json won = {{"isCompleted", true}, {"time", 9.0}, {"realtime", 10.0}, {"jumps", 7},
                        {"gems", {false, false, false}}, {"superGem", false}};
  nlohmann::json unplayed = {{"isCompleted", false}, {"time", 999.0}, {"realtime", 999.0}, {"jumps", 999},
                             {"gems", {false, false, false}}, {"superGem", false}};
  nlohmann::json progresses = nlohmann::json::array();
  for (int world = 1; world <= upTo.worldNum; ++world) {
    int levels = world == upTo.worldNum ? upTo.levelNum : BlueprintHolder::LevelCountOf(world);
    for (int level = 0; level < levels; ++level)
      progresses.push_back({{"levelInfo", {{"worldNum", world}, {"levelNum", level}}},
                            {"levelStats", won},
                            {"levelStatsChallenge", unplayed}});
  }
  BlueprintHolder::Reset();
  return nlohmann::json{{"progresses", progresses},
                        {"currentLevel", {{"worldNum", upTo.worldNum}, {"levelNum", upTo.levelNum}}}}
      .dump();
}

LevelButton* ButtonOf(LevelInfo level) {
  engine::Scene* scene = engine::SceneManager::GetSceneByName("LevelSelect");
  if (!scene) return nullptr;
  for (engine::GameObject* root : scene->GetRootGameObjects())
    for (LevelButton* b : root->GetComponentsInChildren<LevelButton>(true))
      if (b->levelInfo() == level) return b;
  return nullptr;
}

// On a save that has won the story's last regular level, the finale is open on the level
// selection, whichever worlds the build holds before it; the epilogue waits for the finale.
TEST(StoryEndingGameTest, TheLevelSelectionOpensTheFinaleAfterTheLastRegularLevel) {
  BlueprintHolder::Reset();
  RunStart start;
  start.settings = {{"Progress", ProgressUpTo(CurrentLevel::FINALE_LEVEL)}};
  RunSession s(start);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  ASSERT_TRUE(s.Click("Play"));
  ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
  s.Frames(30);
  LevelButton* finale = ButtonOf(CurrentLevel::FINALE_LEVEL);
  LevelButton* epilogue = ButtonOf(CurrentLevel::EPILOGUE_LEVEL);
  ASSERT_NE(finale, nullptr);
  ASSERT_NE(epilogue, nullptr);
  EXPECT_FALSE(finale->isLocked());
  EXPECT_TRUE(epilogue->isLocked());
}

// The epilogue is chosen on the level selection once the finale is won, and played with its
// solution; its win goes back to the menu without the end scene.
TEST(StoryEndingGameTest, TheEpilogueFromTheLevelSelectionGoesBackToTheMenu) {
  BlueprintHolder::Reset();
  const LevelInfo epilogue = CurrentLevel::EPILOGUE_LEVEL;
  std::string error;
  std::optional<ReplayFile> solution = ReplayFile::Load(
      std::filesystem::path(MULLOOP_SOURCE_ASSETS) / "Solutions" / "World006" / "Level001.replay", &error);
  ASSERT_TRUE(solution) << error;
  ASSERT_EQ(solution->segments.at(0).level, epilogue);
  RunStart start;
  start.settings = {{"Progress", ProgressUpTo(epilogue)}, {"invert", solution->segments[0].invert}};
  RunSession s(start);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  ASSERT_TRUE(s.Click("Play"));
  ASSERT_TRUE(s.WaitForScene("LevelSelect")) << RunSession::CurrentScene();
  ASSERT_TRUE(s.Click("PlayLevel"));
  ASSERT_TRUE(s.WaitForLevelStart());
  EXPECT_EQ(CurrentLevel::levelInfo(), epilogue);
  s.Play(solution->segments[0].events);
  ASSERT_TRUE(s.WaitForScene("Menu", 1200)) << RunSession::CurrentScene();
  ASSERT_TRUE(s.WaitUntil([] { return GameDriver::Uncovered(); }));
  EXPECT_FALSE(GameDriver::Clickables().empty());
  EXPECT_FALSE(SceneLoader::instance->IsLoaded(&SceneAssets::End())) << "the epilogue has no end scene";
  ASSERT_EQ(s.liveReport().levels().size(), 1u);
  EXPECT_EQ(s.liveReport().levels()[0].result, "win");
}

}  // namespace
