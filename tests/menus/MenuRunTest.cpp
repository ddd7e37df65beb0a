// Recorded whole runs from start-up into level (1, 3) on a save where the first three levels are
// won, one by the mouse alone, one by the keyboard alone and one by a game pad alone; each is
// replayed and its report read: the scenes shown and the level started.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "menus/LevelButton.h"
#include "support/RunRecording.h"

using nlohmann::json;

namespace {

// The save slot of a player on (1, 3) with (1, 0) to (1, 2) won.
json PastThreeLevels() {
  json progresses = json::array();
  json unplayed = {{"isCompleted", false}, {"time", 999.0}, {"realtime", 999.0},
                   {"jumps", 999},         {"gems", {false, false, false}}, {"superGem", false}};
  for (int level = 0; level < 3; ++level) {
    json won = {{"isCompleted", true}, {"time", 5.0 + level}, {"realtime", 6.0 + level},
                {"jumps", 2},          {"gems", {true, false, false}}, {"superGem", false}};
    progresses.push_back(
        {{"levelInfo", {{"worldNum", 1}, {"levelNum", level}}}, {"levelStats", won}, {"levelStatsChallenge", unplayed}});
  }
  json doc = {{"progresses", progresses}, {"currentLevel", {{"worldNum", 1}, {"levelNum", 3}}}};
  return json{{"Progress", doc.dump()}};
}

// Where a level button is, in window pixels (origin top-left).
std::optional<SDL_Point> LevelButtonAt(int level) {
  engine::Scene* scene = engine::SceneManager::GetSceneByName("LevelSelect");
  if (!scene) return std::nullopt;
  for (engine::GameObject* root : scene->GetRootGameObjects())
    for (LevelButton* b : root->GetComponentsInChildren<LevelButton>())
      if (b->levelInfo() == LevelInfo(1, level)) {
        engine::Rect r = b->GetComponent<engine::ui::RectTransform>()->screenRect();
        return SDL_Point{static_cast<int>(r.x + r.width / 2), engine::Screen::height() - static_cast<int>(r.y + r.height / 2)};
      }
  return std::nullopt;
}

LevelInfo SelectedLevel() {
  LevelButton* b = LevelButton::selectedLevelButton();
  return b ? b->levelInfo() : LevelInfo(-1, -1);
}

struct Way {
  const char* name;
  std::function<void(RunSession&)> run;  // from the menu shown to the level's start
};

class MenuRunTest : public testing::TestWithParam<Way> {};

TEST_P(MenuRunTest, FromStartUpIntoTheFourthLevel) {
  RunStart start;
  start.settings = PastThreeLevels();
  ReplayFile file;
  {
    RunSession s(start);
    ASSERT_TRUE(s.WaitForScene("Menu"));
    GetParam().run(s);
    ASSERT_TRUE(s.WaitForLevelStart());
    s.Wait(0.5f);
    file = s.Finish();
  }
  RunResult r = PlayRun(file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu", "LevelSelect", "Level", "LevelBase"}));
  ASSERT_EQ(r.report["levels"].size(), 1u) << r.reportText;
  EXPECT_EQ(r.report["levels"][0]["level"], "1:3");
  EXPECT_EQ(r.report["levels"][0]["playType"], "story");
  EXPECT_EQ(r.report["errors"], json::array());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, MenuRunTest,
    testing::Values(
        Way{"mouse",
            [](RunSession& s) {
              ASSERT_TRUE(s.Click("Play"));
              ASSERT_TRUE(s.WaitForScene("LevelSelect"));
              EXPECT_EQ(SelectedLevel(), LevelInfo(1, 3));
              // A won level is only selected by its first click; the fourth is played by its second.
              for (int level : {1, 3, 3}) {
                std::optional<SDL_Point> at = LevelButtonAt(level);
                ASSERT_TRUE(at.has_value());
                s.ClickAt(static_cast<float>(at->x), static_cast<float>(at->y));
                s.Frames(10);
              }
            }},
        Way{"keyboard",
            [](RunSession& s) {
              s.Key(SDLK_RETURN);  // the play page's button has the focus
              ASSERT_TRUE(s.WaitForScene("LevelSelect"));
              s.Key(SDLK_UP);
              s.Frames(20);
              EXPECT_EQ(SelectedLevel(), LevelInfo(1, 2));
              s.Key(SDLK_DOWN);
              s.Frames(20);
              EXPECT_EQ(SelectedLevel(), LevelInfo(1, 3));
              s.Key(SDLK_RETURN);
            }},
        Way{"pad",
            [](RunSession& s) {
              s.PadButton(SDL_CONTROLLER_BUTTON_A);
              ASSERT_TRUE(s.WaitForScene("LevelSelect"));
              s.PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -1);  // up
              s.Frames(3);
              s.PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
              s.Frames(20);
              EXPECT_EQ(SelectedLevel(), LevelInfo(1, 2));
              s.PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 1);  // down
              s.Frames(3);
              s.PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
              s.Frames(20);
              EXPECT_EQ(SelectedLevel(), LevelInfo(1, 3));
              s.PadButton(SDL_CONTROLLER_BUTTON_A);
            }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
