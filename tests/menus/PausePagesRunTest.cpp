// The pause in the real game from its first scene: its panel over the level's timers, and the
// controls and assists pages opened from it, with every way back ending on the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "menus/PauseAnimation.h"
#include "scenes/SceneBehaviour.h"
#include "support/RunRecording.h"
#include "support/SaveFixtures.h"
#include "support/SceneSearch.h"

using namespace engine;

namespace {

using scene_search::FindIn;
using scene_search::InScene;
ui::Canvas* RootCanvas(const std::string& scene, const std::string& name) {
  GameObject* g = InScene(scene, name);
  return g ? g->GetComponent<ui::Canvas>() : nullptr;
}
// Root canvases draw by sorting order, then by when they were enabled.
bool DrawnAbove(const ui::Canvas& top, const ui::Canvas& under) {
  if (top.effectiveSortingOrder() != under.effectiveSortingOrder())
    return top.effectiveSortingOrder() > under.effectiveSortingOrder();
  const auto& all = ui::Canvas::allCanvases();
  return std::find(all.begin(), all.end(), &top) > std::find(all.begin(), all.end(), &under);
}
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
Rect ScreenRect(GameObject& g) { return g.GetComponent<ui::RectTransform>()->screenRect(); }

// The panel is in, drawn, and the focus is on one of its controls.
bool PauseShown() {
  GameObject* panel = InScene("Settings", "Panel");
  ui::Canvas* canvas = RootCanvas("Settings", "Settings");
  ui::EventSystem* es = ui::EventSystem::current();
  GameObject* focus = es ? es->currentSelectedGameObject() : nullptr;
  return panel && canvas && canvas->isActiveAndEnabled() && panel->GetComponent<PauseAnimation>()->hasAppeared() &&
         focus && focus->activeInHierarchy() && focus->scene() == panel->scene();
}

void IntoTheSecondLevel(RunSession& s) {
  ASSERT_TRUE(s.WaitForScene("Menu"));
  ASSERT_TRUE(s.Click("Play"));
  ASSERT_TRUE(s.WaitForScene("LevelSelect"));
  ASSERT_TRUE(s.Click("PlayLevel"));
  ASSERT_TRUE(s.WaitForLevelStart());
  ASSERT_TRUE(s.WaitForScene("Level"));
}

void Pause(RunSession& s) {
  ASSERT_TRUE(s.Click("Pause", "Level"));
  ASSERT_TRUE(s.WaitForScene("Settings"));
  ASSERT_TRUE(s.WaitUntil(PauseShown));
}

// With MULLOOP_SCENE_SHOTS=<dir>, what the screen shows now, for looking at.
void MaybeSaveShot(const std::string& name) {
  const char* d = std::getenv("MULLOOP_SCENE_SHOTS");
  if (!d || !*d) return;
  std::filesystem::create_directories(d);
  Graphics::SaveScreenshot((std::filesystem::path(d) / (name + ".png")).string());
}

struct ScreenSize {
  const char* name;
  int width, height;
};

class PauseScreensTest : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(PauseScreensTest, TheTimersDrawUnderThePausePanelAndItsPages) {
  RunStart start;
  start.width = GetParam().width;
  start.height = GetParam().height;
  start.settings = PastTheFirstLevel();
  start.settings["timer"] = 1;
  RunSession s(start);
  IntoTheSecondLevel(s);
  Pause(s);
  ui::Canvas* timer = RootCanvas("LevelBase", "Timer");
  ui::Canvas* pause = RootCanvas("Settings", "Settings");
  ASSERT_NE(timer, nullptr);
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(timer->isActiveAndEnabled());
  // The times at the corners reach under the panel's top edge.
  GameObject* panel = InScene("Settings", "Panel");
  GameObject* levelTime = InScene("LevelBase", "LevelTimer");
  ASSERT_NE(levelTime, nullptr);
  EXPECT_TRUE(Overlap(ScreenRect(*levelTime), ScreenRect(*panel)));
  EXPECT_TRUE(DrawnAbove(*pause, *timer));
  s.Frames(10);
  MaybeSaveShot(std::string("pause-") + GetParam().name);
  for (const char* page : {"Controls", "Assists"}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(s.Click(page, "Settings"));
    ASSERT_TRUE(s.WaitForScene(page));
    ui::Canvas* canvas = RootCanvas(page, page);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(DrawnAbove(*canvas, *timer));
    s.Frames(20);
    std::string lower = page;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    MaybeSaveShot("pause-" + lower + "-" + GetParam().name);
    s.Key(SDLK_ESCAPE);
    ASSERT_TRUE(s.WaitForScene("Settings"));
    ASSERT_TRUE(s.WaitUntil(PauseShown));
  }
  s.Finish();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PauseScreensTest,
                         ::testing::Values(ScreenSize{"540x960", 540, 960}, ScreenSize{"1920x1080", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

// One way back from a page to the pause.
struct WayBack {
  const char* name;
  std::function<void(RunSession&)> act;
};

TEST(PausePagesRunTest, ThePagesOpenFromThePauseAndEveryWayBackEndsOnThePanel) {
  const WayBack ways[] = {
      {"back button", [](RunSession& s) { ASSERT_TRUE(s.Click("Back")); }},
      {"escape", [](RunSession& s) { s.Key(SDLK_ESCAPE); }},
      {"backspace", [](RunSession& s) { s.Key(SDLK_BACKSPACE); }},
      {"pad B", [](RunSession& s) { s.PadButton(SDL_CONTROLLER_BUTTON_B); }},
  };
  RunStart start;
  start.settings = PastTheFirstLevel();
  ReplayFile file;
  std::vector<std::string> expected = {"Splash", "Menu", "LevelSelect", "Level", "LevelBase", "Settings"};
  {
    RunSession s(start);
    IntoTheSecondLevel(s);
    Pause(s);
    for (const char* page : {"Controls", "Assists"})
      for (const WayBack& way : ways) {
        SCOPED_TRACE(std::string(page) + " then " + way.name);
        ASSERT_TRUE(s.Click(page, "Settings"));
        ASSERT_TRUE(s.WaitForScene(page));
        // The panel steps aside, the level stays stopped under the page.
        EXPECT_FALSE(RootCanvas("Settings", "Settings")->isActiveAndEnabled());
        EXPECT_EQ(Time::timeScale, 0);
        // The pad's Start, the pause's own way out, leaves the page where it is.
        s.PadButton(SDL_CONTROLLER_BUTTON_START);
        s.Frames(30);
        EXPECT_EQ(RunSession::CurrentScene(), page);
        way.act(s);
        ASSERT_TRUE(s.WaitForScene("Settings"));
        ASSERT_TRUE(s.WaitUntil(PauseShown));
        EXPECT_EQ(Time::timeScale, 0);
        // The focus is back on the button that opened the page.
        EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject()->name(), page);
        expected.insert(expected.end(), {page, "Settings"});
      }
    // The panel still answers: by keys from the focus to the page, and its own way out.
    s.Key(SDLK_RETURN);
    ASSERT_TRUE(s.WaitForScene("Assists"));
    s.Key(SDLK_ESCAPE);
    ASSERT_TRUE(s.WaitForScene("Settings"));
    ASSERT_TRUE(s.WaitUntil(PauseShown));
    ASSERT_TRUE(s.Click("Pause/Resume", "Settings"));
    ASSERT_TRUE(s.WaitForScene("Level"));
    EXPECT_TRUE(s.WaitUntil([] { return Time::timeScale == 1; }, 60));
    expected.insert(expected.end(), {"Assists", "Settings"});
    file = s.Finish();
  }
  RunResult r = PlayRun(file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.SceneNames(), expected);
  EXPECT_EQ(r.report["errors"], nlohmann::ordered_json::array()) << r.reportText;
}

}  // namespace
