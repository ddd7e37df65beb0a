#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "play/LevelProgress.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/SceneBehaviour.h"
#include "support/RunRecording.h"
#include "support/SceneSearch.h"

using namespace engine;

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;

using scene_search::FindIn;
GameObject* InMenu(const std::string& name) { return scene_search::InScene("Menu", name); }
bool OnScreen(RunSession& s, const std::string& button) {
  auto at = s.ButtonPosition(button);
  return at && at->x > 0 && at->x < WIDTH && at->y > 0 && at->y < HEIGHT;
}

// The stored progress of a player who has won the first level.
std::string FirstLevelWon() {
  nlohmann::json unplayed = {{"isCompleted", false}, {"time", 999.0}, {"realtime", 999.0},
                             {"jumps", 999},         {"gems", {false, false, false}}, {"superGem", false}};
  nlohmann::json won = {{"isCompleted", true}, {"time", 5.0}, {"realtime", 6.0},
                        {"jumps", 2},          {"gems", {true, false, false}}, {"superGem", false}};
  nlohmann::json doc = {
      {"progresses", {{{"levelInfo", {{"worldNum", 1}, {"levelNum", 0}}}, {"levelStats", won}, {"levelStatsChallenge", unplayed}}}},
      {"currentLevel", {{"worldNum", 1}, {"levelNum", 1}}}};
  return doc.dump();
}

// A player turns to the settings page of the main menu and restarts the game: the whole tree
// is built again, through the splash to a menu that answers, and nothing they had is lost.
TEST(RestartGameRunTest, TheSettingsPageRestartsTheGameToTheMenuKeepingProgressAndSettings) {
  RunStart start;
  start.settings = {{"Progress", FirstLevelWon()}, {"music", 40.0}, {"language", "de"}};
  RunSession s(start);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  ASSERT_TRUE(ProgressLoaderSaver::GetLevelProgress({1, 0})->levelStats.isCompleted);

  // Right from the play page is the settings page.
  for (int i = 0; i < 4 && !OnScreen(s, "RestartGame"); ++i) {
    s.Key(SDLK_RIGHT);
    s.WaitUntil([&] { return OnScreen(s, "RestartGame"); }, 60);
  }
  ASSERT_TRUE(OnScreen(s, "RestartGame"));
  GameObject* button = InMenu("RestartGame");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetComponentInChildren<ui::Text>()->text(), "Spiel neu starten");
  ASSERT_TRUE(s.Click("RestartGame"));

  // The tree from its root again, the way in as at start-up.
  ASSERT_TRUE(s.WaitForScene("Splash", 120));
  EXPECT_NE(SceneBehaviour::Find("Main"), nullptr);
  EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  EXPECT_TRUE(ProgressLoaderSaver::GetLevelProgress({1, 0})->levelStats.isCompleted);
  EXPECT_EQ(StoredSettings::GetString("language", ""), "de");
  GameObject* music = InMenu("Settings/Music slider");
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->GetComponent<ui::Slider>()->value(), 40);
  // The menu answers: on to the level selection.
  ASSERT_TRUE(s.Click("Play"));
  EXPECT_TRUE(s.WaitForScene("LevelSelect"));

  std::vector<std::string> shown;
  for (const auto& scene : s.liveReport().scenes()) shown.push_back(scene.scene);
  EXPECT_EQ(shown, (std::vector<std::string>{"Splash", "Menu", "Splash", "Menu", "LevelSelect"}));

  // The recording replays the same way from the same start.
  RunResult r = PlayRun(s.Finish());
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.SceneNames(), shown);
  EXPECT_EQ(r.report["errors"], nlohmann::ordered_json::array()) << r.reportText;
}

// Without a pointer: the arrow keys reach the button below the panel and Return presses it.
TEST(RestartGameRunTest, TheKeysReachTheButtonAndRestartTheGame) {
  RunSession s;
  ASSERT_TRUE(s.WaitForScene("Menu"));
  for (int i = 0; i < 4 && !OnScreen(s, "RestartGame"); ++i) {
    s.Key(SDLK_RIGHT);
    s.WaitUntil([&] { return OnScreen(s, "RestartGame"); }, 60);
  }
  ASSERT_TRUE(OnScreen(s, "RestartGame"));
  s.Frames(30);
  GameObject* button = InMenu("RestartGame");
  auto selected = [] { return ui::EventSystem::current()->currentSelectedGameObject(); };
  for (int i = 0; i < 30 && selected() != button; ++i) {
    s.Key(SDLK_DOWN);
    s.Frames(2);
  }
  ASSERT_EQ(selected(), button);
  s.Key(SDLK_RETURN);
  ASSERT_TRUE(s.WaitForScene("Splash", 120));
  ASSERT_TRUE(s.WaitForScene("Menu"));
  EXPECT_TRUE(s.Click("Play"));
}

}  // namespace
