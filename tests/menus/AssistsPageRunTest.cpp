// The assists page of the settings in the real game, and a level played with assists on that
// replays the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "play/Assists.h"
#include "support/RunRecording.h"
#include "support/SceneSearch.h"

using namespace engine;

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;

using scene_search::FindIn;
using scene_search::InScene;
bool OnScreen(RunSession& s, const std::string& button) {
  auto at = s.ButtonPosition(button);
  return at && at->x > 0 && at->x < WIDTH && at->y > 0 && at->y < HEIGHT;
}
// Clicks the middle of a switch on the page (window pixels, y down).
void ClickToggle(RunSession& s, const std::string& toggle) {
  GameObject* g = InScene("Assists", toggle);
  ASSERT_NE(g, nullptr) << toggle;
  Rect r = g->GetComponent<ui::Toggle>()->rectTransform()->screenRect();
  s.ClickAt(r.x + r.width / 2, static_cast<float>(Screen::height()) - (r.y + r.height / 2));
}
bool IsOn(const std::string& toggle) {
  GameObject* g = InScene("Assists", toggle);
  return g && g->GetComponent<ui::Toggle>()->isOn();
}

TEST(AssistsPageRunTest, ThePointerKeysAndPadSetTheAssistsAndTheyAreStored) {
  RunStart start;
  start.settings = {{"language", "en"}};
  RunSession s(start);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  for (int i = 0; i < 4 && !OnScreen(s, "Assists"); ++i) {
    s.Key(SDLK_RIGHT);
    s.WaitUntil([&] { return OnScreen(s, "Assists"); }, 60);
  }
  s.Frames(30);  // the page at rest
  ASSERT_TRUE(s.Click("Assists"));
  ASSERT_TRUE(s.WaitForScene("Assists"));
  EXPECT_FALSE(IsOn("Assists/SlowMotion"));
  EXPECT_FALSE(Assists::current().anyOn());

  // The pointer turns the slow motion on.
  s.Frames(20);  // faded in
  ClickToggle(s, "Assists/SlowMotion");
  s.Frames(2);
  EXPECT_TRUE(IsOn("Assists/SlowMotion"));
  EXPECT_TRUE(Assists::current().slowMotion);
  EXPECT_EQ(StoredSettings::GetInt(Assists::SLOW_MOTION_KEY), 1);

  // The keys walk down to the text size and Return steps it; every text grows at once.
  auto selected = [] {
    GameObject* g = ui::EventSystem::current()->currentSelectedGameObject();
    return g ? g->name() : std::string();
  };
  for (int i = 0; i < 10 && selected() != "TextSize"; ++i) {
    s.Key(SDLK_DOWN);
    s.Frames(2);
  }
  ASSERT_EQ(selected(), "TextSize");
  GameObject* size = InScene("Assists", "TextSize");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->GetComponentInChildren<ui::Text>()->text(), "Text size: 100%");
  s.Key(SDLK_RETURN);
  s.Frames(2);
  EXPECT_EQ(size->GetComponentInChildren<ui::Text>()->text(), "Text size: 125%");
  EXPECT_FLOAT_EQ(ui::Text::sizeScale, 1.25f);
  EXPECT_EQ(StoredSettings::GetInt(Assists::TEXT_SIZE_KEY), 125);

  // The pad: up to the high contrast, A turns it on, B leads back to the settings page.
  s.PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP);
  s.Frames(2);
  ASSERT_EQ(selected(), "Assists/HighContrast");
  s.PadButton(SDL_CONTROLLER_BUTTON_A);
  s.Frames(2);
  EXPECT_TRUE(Assists::current().highContrast);
  EXPECT_EQ(StoredSettings::GetInt(Assists::HIGH_CONTRAST_KEY), 1);
  EXPECT_FALSE(Assists::current().calmEffects);
  if (const char* shot = std::getenv("MULLOOP_ASSISTS_SHOT")) Graphics::SaveScreenshot(shot);
  s.PadButton(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  EXPECT_TRUE(OnScreen(s, "Assists"));

  RunResult r = PlayRun(s.Finish());
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu", "Assists", "Menu"}));
}

// A level shot with the stronger slow motion and the long preview on: the recording names them
// and its replay gives the same level, shot for shot.
TEST(AssistsPageRunTest, ALevelPlayedWithAssistsReplaysExactly) {
  RunStart start;
  start.settings = {{Assists::SLOW_MOTION_KEY, 1}, {Assists::LONG_PREVIEW_KEY, 1}};
  RunSession s(start);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  ASSERT_TRUE(s.Click("Play"));
  ASSERT_TRUE(s.Click("Skip"));
  ASSERT_TRUE(s.WaitForLevelStart());
  s.Wait(1);
  ASSERT_TRUE(Assists::current().slowMotion);
  s.Drag(270, 600, 200, 700, 20);
  s.Wait(3);
  s.Drag(270, 600, 330, 720, 20);
  s.Wait(3);
  ASSERT_FALSE(s.liveReport().levels().empty());
  RunReport::Level live = s.liveReport().levels()[0];
  EXPECT_GE(live.shots, 1);
  ReplayFile file = s.Finish();
  ASSERT_FALSE(file.segments.empty());
  EXPECT_EQ(Assists::FromJson(file.segments[0].assists), (AssistSettings{true, true, false, 100}));

  RunResult r = PlayRun(file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_FALSE(r.report["levels"].empty()) << r.reportText;
  const auto& level = r.report["levels"][0];
  EXPECT_EQ(level["shots"], live.shots) << r.reportText;
  EXPECT_EQ(level["deaths"], live.deaths) << r.reportText;
  // Played again, the same report to the last number: nothing of the run depends on more than
  // the recording.
  RunResult again = PlayRun(file);
  EXPECT_EQ(again.report["levels"], r.report["levels"]);
  EXPECT_EQ(again.SceneNames(), r.SceneNames());

  // Without the assists the same drags run differently in time: the slow motion was in the replay.
  ReplayFile plain = file;
  plain.run->settings = "{}";
  for (ReplaySegment& segment : plain.segments) segment.assists.clear();
  RunResult unassisted = PlayRun(plain);
  ASSERT_EQ(unassisted.exitCode, 0) << unassisted.stderrText;
  EXPECT_NE(unassisted.report["levels"], r.report["levels"]);
}

}  // namespace
