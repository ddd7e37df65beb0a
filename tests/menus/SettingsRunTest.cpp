#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/PauseAnimation.h"
#include "menus/SaveFileButton.h"
#include "menus/SettingsPanel.h"
#include "platform/LocalizationManager.h"
#include "play/ProgressLoaderSaver.h"
#include "support/RunRecording.h"
#include "support/SceneSearch.h"

using namespace engine;

namespace {

constexpr int HEIGHT = 960;
const char* const TOGGLES[] = {"Settings/InvertAim", "Settings/Haptics", "Settings/Timers"};

using scene_search::FindIn;
using scene_search::InScene;
GameObject* InPause(const std::string& name) {
  Scene* s = SceneManager::GetSceneByName("Settings");
  if (!s) return nullptr;
  for (GameObject* root : s->GetRootGameObjects())
    if (GameObject* g = FindIn(*root, name)) return g;
  return nullptr;
}
// A point `fraction` of the way across the object, in window pixels.
SDL_FPoint Across(const std::string& name, float fraction) {
  Rect r = InPause(name)->GetComponent<ui::RectTransform>()->screenRect();
  return {r.x + r.width * fraction, HEIGHT - (r.y + r.height / 2)};
}

bool Paused(RunSession& s) {
  if (!s.WaitForScene("Settings")) return false;
  return s.WaitUntil([] {
    GameObject* panel = InPause("Panel");
    return panel && panel->GetComponent<PauseAnimation>()->hasAppeared();
  });
}

void IntoTheLevel(RunSession& s) {
  ASSERT_TRUE(s.WaitForScene("Menu"));
  ASSERT_TRUE(s.Click("Play"));  // a first start goes straight into the first level
  ASSERT_TRUE(s.Click("Skip"));  // past its comic
  ASSERT_TRUE(s.WaitForScene("Level"));
}

// A player pauses in the first level and changes every setting of the panel; the recorded run
// replays to the same stored settings, and the next start of the game shows and applies them.
TEST(SettingsRunTest, EverySettingChangedInThePauseIsKeptForTheNextStart) {
  ReplayFile file;
  float music = 0;
  {
    RunSession s;
    IntoTheLevel(s);
    s.Key(SDLK_ESCAPE);
    ASSERT_TRUE(Paused(s));
    SDL_FPoint slider = Across("Settings/Music slider", 0.3f);
    s.ClickAt(slider.x, slider.y);
    music = InPause("Settings/Music slider")->GetComponent<ui::Slider>()->value();
    ASSERT_GT(music, 0);
    ASSERT_LT(music, 100);
    ASSERT_TRUE(s.Click("Settings/Effects mute", "Settings"));
    for (const char* toggle : TOGGLES) {
      SDL_FPoint at = Across(toggle, 0.1f);
      s.ClickAt(at.x, at.y);
    }
    ASSERT_TRUE(s.Click("Save slot 2", "Settings"));
    ASSERT_TRUE(s.Click("Language de", "Settings"));
    ASSERT_TRUE(s.Click("Pause/Resume", "Settings"));
    // Another slot was taken up: the way on is that slot's level selection.
    ASSERT_TRUE(s.WaitForScene("LevelSelect"));
    file = s.Finish();
  }

  RunResult r = PlayRun(file);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const nlohmann::ordered_json& stored = r.report["settings"];
  EXPECT_FLOAT_EQ(stored["music"].get<float>(), music) << r.reportText;
  EXPECT_EQ(stored["effects"].get<float>(), 0) << r.reportText;
  for (const char* key : {"invert", "haptics", "timer"}) EXPECT_EQ(stored[key], 1) << key << r.reportText;
  EXPECT_EQ(stored["SaveFile"], 1) << r.reportText;
  EXPECT_EQ(stored["language"], "de") << r.reportText;
  EXPECT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu", "LevelSelect", "Level", "LevelBase", "Comic", "Settings",
                                                      "LevelSelect"}));

  // The next start, from what the run stored.
  RunStart next;
  next.settings = nlohmann::json::parse(stored.dump());
  RunSession s(next);
  ASSERT_TRUE(s.WaitForScene("Menu"));
  EXPECT_EQ(LocalizationManager::currentLanguageCode(), "de");
  EXPECT_EQ(ProgressLoaderSaver::currentSaveFile(), 1);
  EXPECT_NEAR(AudioEngine::busGainTarget(AudioBus::music),
              AudioEngine::bank()->parameters().at(SettingsPanel::MUSIC_RTPC).busCurve.At(music), 1e-4);
  EXPECT_FLOAT_EQ(AudioEngine::busGainTarget(AudioBus::sfx), 0);
  ASSERT_TRUE(s.Click("Play"));  // a first start goes straight into the first level
  ASSERT_TRUE(s.Click("Skip"));  // past its comic
  ASSERT_TRUE(s.WaitForScene("Level"));
  s.Key(SDLK_ESCAPE);
  ASSERT_TRUE(Paused(s));
  EXPECT_FLOAT_EQ(InPause("Settings/Music slider")->GetComponent<ui::Slider>()->value(), music);
  EXPECT_FLOAT_EQ(InPause("Settings/Effects slider")->GetComponent<ui::Slider>()->value(), 0);
  for (const char* toggle : TOGGLES) EXPECT_TRUE(InPause(toggle)->GetComponent<ui::Toggle>()->isOn()) << toggle;
  EXPECT_TRUE(InPause("Save slot 2")->GetComponent<SaveFileButton>()->isSelected());
  EXPECT_FALSE(InPause("Save slot 1")->GetComponent<SaveFileButton>()->isSelected());
  EXPECT_EQ(InPause("Pause/Resume")->GetComponentInChildren<ui::Text>()->text(), "Weiter");
}

// The main menu was built before the level: back from the pause, its settings page shows what
// the player just changed there, not what was stored when the menu first appeared.
TEST(SettingsRunTest, TheMenuSettingsPageShowsWhatThePauseChanged) {
  RunSession s;
  IntoTheLevel(s);
  s.Key(SDLK_ESCAPE);
  ASSERT_TRUE(Paused(s));
  SDL_FPoint slider = Across("Settings/Music slider", 0.3f);
  s.ClickAt(slider.x, slider.y);
  float music = InPause("Settings/Music slider")->GetComponent<ui::Slider>()->value();
  ASSERT_GT(music, 0);
  ASSERT_LT(music, 100);
  ASSERT_TRUE(s.Click("Settings/Effects mute", "Settings"));
  for (const char* toggle : TOGGLES) {
    SDL_FPoint at = Across(toggle, 0.1f);
    s.ClickAt(at.x, at.y);
    ASSERT_TRUE(InPause(toggle)->GetComponent<ui::Toggle>()->isOn()) << toggle;
  }
  ASSERT_TRUE(s.Click("Pause/ToMenu", "Settings"));
  ASSERT_TRUE(s.WaitForScene("Menu"));
  GameObject* musicSlider = InScene("Menu", "Settings/Music slider");
  ASSERT_NE(musicSlider, nullptr);
  EXPECT_FLOAT_EQ(musicSlider->GetComponent<ui::Slider>()->value(), music);
  EXPECT_FLOAT_EQ(InScene("Menu", "Settings/Effects slider")->GetComponent<ui::Slider>()->value(), 0);
  for (const char* toggle : TOGGLES) {
    GameObject* t = InScene("Menu", toggle);
    ASSERT_NE(t, nullptr) << toggle;
    EXPECT_TRUE(t->GetComponent<ui::Toggle>()->isOn()) << toggle;
  }
}

}  // namespace
