#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuGameSupport.h"
#include "bubble/Bubble.h"
#include "bubble/ShotManager.h"
#include "bubble/ShotTimeManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Time.h"
#include "engine/input/Controller.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/PauseAnimation.h"
#include "menus/PrivacyPolicyButton.h"
#include "menus/SaveFileButton.h"
#include "menus/SettingsPanel.h"
#include "menus/Selector.h"
#include "platform/HapticsManager.h"
#include "platform/LocalizationManager.h"
#include "play/LevelStats.h"
#include "play/ProgressLoaderSaver.h"
#include "play/TimerManager.h"

using namespace engine;

namespace {

constexpr LevelInfo FIRST_LEVEL{1, 0};

float BusCurve(const char* parameter, float value) {
  return AudioEngine::bank()->parameters().at(parameter).busCurve.At(value);
}

class SettingsPanelGameTest : public MenuGameTest {
 public:
  void PlayLevel() {
    StartLevel(FIRST_LEVEL);
    ASSERT_TRUE(SettleIn("LevelBase"));
    ASSERT_TRUE(RunUntil([] { return Bubble::instance && !Bubble::instance->isHidden() && ShotTimeManager::instance; }, 600));
  }
  void OpenPause() {
    KeyTap(SDLK_ESCAPE);
    ASSERT_TRUE(RunUntil(
        [&] {
          PauseAnimation* panel = FindComponent<PauseAnimation>("Panel", "Settings");
          return Current() == "Settings" && Settled() && panel && panel->hasAppeared();
        },
        300));
  }
  void ClosePause() {
    KeyTap(SDLK_ESCAPE);
    ASSERT_TRUE(RunUntil([&] { return Current() == "LevelBase" && Settled(); }, 300));
  }
  // A press `fraction` of the way along a slider's track.
  void TapSlider(const std::string& name, float fraction) {
    GameObject* g = Find(name, "Settings");
    ASSERT_NE(g, nullptr) << name;
    Rect r = g->GetComponent<ui::RectTransform>()->screenRect();
    Vector2 at{r.x + r.width * fraction, HEIGHT - (r.y + r.height / 2)};
    Press(at);
    Release(at);
  }
  ui::Slider* SliderOf(const std::string& name) { return FindComponent<ui::Slider>(name, "Settings"); }
  SaveFileButton* Slot(int n) { return FindComponent<SaveFileButton>("Save slot " + std::to_string(n), "Settings"); }
  void Hold(const std::string& name, float seconds) {
    GameObject* g = Find(name, "Settings");
    ASSERT_NE(g, nullptr) << name;
    Vector2 at = WindowPoint(*g);
    Press(at);
    Frames(static_cast<int>(seconds * 60));
    Release(at);
  }
  static LevelStats Won() {
    LevelStats s;
    s.isCompleted = true;
    s.time = 5;
    s.realtime = 6;
    s.jumps = 2;
    return s;
  }
};

TEST_F(SettingsPanelGameTest, SlidersAndMutesSetTheBusesAndAreKeptForTheNextStart) {
  PlayLevel();
  OpenPause();
  ui::Slider* music = SliderOf("Settings/Music slider");
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->value(), 100);  // nothing stored yet
  TapSlider("Settings/Music slider", 0.3f);
  float chosen = music->value();
  EXPECT_GT(chosen, 5);
  EXPECT_LT(chosen, 45);
  EXPECT_FLOAT_EQ(StoredSettings::GetFloat("music", -1), chosen);

  // Mute and unmute give the value back.
  ASSERT_TRUE(Tap("Settings/Music mute", "Settings"));
  EXPECT_FLOAT_EQ(music->value(), 0);
  EXPECT_FLOAT_EQ(StoredSettings::GetFloat("music", -1), 0);
  ASSERT_TRUE(Tap("Settings/Music mute", "Settings"));
  EXPECT_FLOAT_EQ(music->value(), chosen);
  // Effects muted here, then the pause closes with them at 0.
  ASSERT_TRUE(Tap("Settings/Effects mute", "Settings"));
  EXPECT_FLOAT_EQ(StoredSettings::GetFloat("effects", -1), 0);
  ClosePause();
  Frames(30);
  EXPECT_NEAR(AudioEngine::busGainTarget(AudioBus::music), BusCurve(SettingsPanel::MUSIC_RTPC, chosen), 1e-4);
  EXPECT_FLOAT_EQ(AudioEngine::busGainTarget(AudioBus::sfx), 0);

  // A panel opened with the effects already at 0 unmutes them to 80.
  OpenPause();
  ASSERT_TRUE(Tap("Settings/Effects mute", "Settings"));
  EXPECT_FLOAT_EQ(SliderOf("Settings/Effects slider")->value(), SettingsPanel::UNMUTE_VOLUME);
  ClosePause();

  // The next start of the game sets the buses from the stored values before anything plays.
  PlayLevel();
  EXPECT_NEAR(AudioEngine::busGainTarget(AudioBus::music), BusCurve(SettingsPanel::MUSIC_RTPC, chosen), 1e-4);
  EXPECT_NEAR(AudioEngine::busGainTarget(AudioBus::sfx), BusCurve(SettingsPanel::EFFECTS_RTPC, 80), 1e-4);
  OpenPause();
  EXPECT_FLOAT_EQ(SliderOf("Settings/Music slider")->value(), chosen);
  EXPECT_FLOAT_EQ(SliderOf("Settings/Effects slider")->value(), 80);
}

TEST_F(SettingsPanelGameTest, TogglesStoreAndApplyAtOnce) {
  PlayLevel();
  OpenPause();
  AudioRecorder recorder;
  struct Case {
    const char* toggle;
    const char* key;
    std::function<bool()> applied;
  };
  const Case cases[] = {
      {"Settings/InvertAim", "invert", [] { return ShotManager::instance && ShotManager::instance->invert == 1; }},
      {"Settings/Haptics", "haptics", [] { return HapticsManager::instance && HapticsManager::instance->enableHaptics == 1; }},
      {"Settings/Timers", "timer", [] { return TimerManager::enableTimer(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    ui::Toggle* t = FindComponent<ui::Toggle>(c.toggle, "Settings");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(c.applied());
    recorder.Clear();
    ASSERT_TRUE(Tap(c.toggle, "Settings"));
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(StoredSettings::GetInt(c.key, -1), 1);
    EXPECT_TRUE(c.applied());
    std::vector<std::string> events = recorder.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "ui_bird"), 1);
  }
  ClosePause();
  PlayLevel();  // a new start
  OpenPause();
  for (const Case& c : cases) {
    EXPECT_TRUE(FindComponent<ui::Toggle>(c.toggle, "Settings")->isOn()) << c.toggle;
    EXPECT_TRUE(c.applied()) << c.toggle;
  }
}

TEST_F(SettingsPanelGameTest, ATapChoosesASlotAndALongPressClearsOnlyThatOne) {
  PlayLevel();
  // Slots 1 and 3 hold a won level; slot 1 is the active one.
  ProgressLoaderSaver::SetSaveFile(2);
  ProgressLoaderSaver::CompleteLevel(FIRST_LEVEL, Won(), false);
  ProgressLoaderSaver::SetSaveFile(0);
  ProgressLoaderSaver::CompleteLevel(FIRST_LEVEL, Won(), false);
  const std::string third = StoredSettings::GetString("Progress3");
  ASSERT_FALSE(third.empty());
  OpenPause();
  EXPECT_EQ(Slot(1)->selectedImage->color(), SaveFileButton::SELECT_COLOR);
  EXPECT_EQ(Slot(2)->selectedImage->color(), Color::white());
  // Not to be taken for the focus frame: another colour, and a tick on the current slot only.
  EXPECT_NE(SaveFileButton::SELECT_COLOR, Selector::FRAME_COLOR);
  EXPECT_TRUE(Slot(1)->currentBadge->activeInHierarchy());
  EXPECT_FALSE(Slot(2)->currentBadge->activeInHierarchy());

  // A tap on slot 2: its (empty) progress is loaded.
  ASSERT_TRUE(Tap("Save slot 2", "Settings"));
  EXPECT_EQ(ProgressLoaderSaver::currentSaveFile(), 1);
  EXPECT_EQ(StoredSettings::GetInt("SaveFile", -1), 1);
  EXPECT_FALSE(ProgressLoaderSaver::GetLevelProgress(FIRST_LEVEL)->levelStats.isCompleted);
  EXPECT_TRUE(Slot(2)->isSelected());
  EXPECT_EQ(Slot(2)->selectedImage->color(), SaveFileButton::SELECT_COLOR);
  EXPECT_EQ(Slot(1)->selectedImage->color(), Color::white());
  EXPECT_TRUE(Slot(2)->currentBadge->activeInHierarchy());
  EXPECT_FALSE(Slot(1)->currentBadge->activeInHierarchy());
  EXPECT_FALSE(Slot(1)->isTransformed());

  // Held, slot 1 shows its clear button instead; clearing deletes slot 1 and nothing else.
  Hold("Save slot 1", SaveFileButton::TIME_TO_TRANSFORM + 0.2f);
  ASSERT_TRUE(Slot(1)->isTransformed());
  GameObject* clear = FindIn(Slot(1)->gameObject(), "Clear");
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(ProgressLoaderSaver::currentSaveFile(), 1);  // a long press chooses nothing
  Vector2 at = WindowPoint(*clear);
  Press(at);
  Release(at);
  EXPECT_FALSE(StoredSettings::HasKey("Progress"));
  EXPECT_EQ(StoredSettings::GetString("Progress3"), third);
  EXPECT_EQ(ProgressLoaderSaver::currentSaveFile(), 1);
  EXPECT_FALSE(Slot(1)->isTransformed());  // the second release turns it back

  // Held again and let go, the next release anywhere turns it back without clearing.
  Hold("Save slot 3", SaveFileButton::TIME_TO_TRANSFORM + 0.2f);
  ASSERT_TRUE(Slot(3)->isTransformed());
  Press({WIDTH / 2.0f, 130});
  Release({WIDTH / 2.0f, 130});
  EXPECT_FALSE(Slot(3)->isTransformed());
  EXPECT_EQ(StoredSettings::GetString("Progress3"), third);

  // The chosen slot is the one the next start takes up.
  ClosePause();
  PlayLevel();
  EXPECT_EQ(ProgressLoaderSaver::currentSaveFile(), 1);
}

// The level on screen belongs to the slot it was started from: after another slot is taken up in
// its pause, leaving the pause goes out to the level selection the level was opened from, where
// the new slot's progress shows.
TEST_F(SettingsPanelGameTest, ChoosingAnotherSlotInALevelsPauseLeadsOutOfTheLevel) {
  ProgressLoaderSaver::Reset();
  Start(Options());
  ASSERT_TRUE(SettleIn("Menu"));
  ASSERT_TRUE(Tap("Play"));  // a first start goes through the selection into the first level
  ASSERT_TRUE(SettleIn("Comic"));  // past the story's comic, once it is uncovered
  ASSERT_TRUE(RunUntil([&] {
    engine::GameObject* skip = Find("Skip", "Comic");
    auto* b = skip ? skip->GetComponent<engine::ui::Button>() : nullptr;
    return b && b->IsInteractable();
  }, 300));
  KeyTap(SDLK_ESCAPE);  // which skips it
  ASSERT_TRUE(SettleIn("LevelBase")) << Current();
  OpenPause();
  // Leaving without a change goes back to the level.
  ClosePause();
  OpenPause();
  ASSERT_TRUE(Tap("Save slot 3", "Settings"));
  ASSERT_EQ(ProgressLoaderSaver::currentSaveFile(), 2);
  KeyTap(SDLK_ESCAPE);
  ASSERT_TRUE(SettleIn("LevelSelect"));
  EXPECT_EQ(SceneManager::GetSceneByName("Settings"), nullptr);
  EXPECT_EQ(SceneManager::GetSceneByName("Level"), nullptr);
}

TEST_F(SettingsPanelGameTest, APadWorksThePanelToo) {
  PlayLevel();
  OpenPause();
  ui::EventSystem* es = ui::EventSystem::current();
  ASSERT_NE(es, nullptr);
  GameObject* resume = Find("Pause/Resume", "Settings");
  EXPECT_EQ(es->currentSelectedGameObject(), resume);
  // B on a focused slot shows its clear button; A then clears it.
  ProgressLoaderSaver::CompleteLevel(FIRST_LEVEL, Won(), false);
  ASSERT_TRUE(ProgressLoaderSaver::GetLevelProgress(FIRST_LEVEL)->levelStats.isCompleted);
  es->SetSelectedGameObject(&Slot(1)->gameObject());
  PadTap(GamepadButton::b);
  ASSERT_TRUE(Slot(1)->isTransformed());
  EXPECT_EQ(es->currentSelectedGameObject(), FindIn(Slot(1)->gameObject(), "Clear"));
  PadButton(GamepadButton::a, true);
  // The active slot cleared: its progress starts afresh.
  EXPECT_FALSE(ProgressLoaderSaver::GetLevelProgress(FIRST_LEVEL)->levelStats.isCompleted);
  PadButton(GamepadButton::a, false);
  EXPECT_FALSE(Slot(1)->isTransformed());
  EXPECT_EQ(es->currentSelectedGameObject(), &Slot(1)->gameObject());
  // A on a slot chooses it.
  es->SetSelectedGameObject(&Slot(3)->gameObject());
  PadTap(GamepadButton::a);
  EXPECT_EQ(ProgressLoaderSaver::currentSaveFile(), 2);
  // A on resume goes back to the level.
  es->SetSelectedGameObject(resume);
  PadTap(GamepadButton::a);
  ASSERT_TRUE(RunUntil([&] { return Current() == "LevelBase" && Settled(); }, 300));
}

TEST_F(SettingsPanelGameTest, TheArrowKeysReachAndMoveTheMusicSlider) {
  PlayLevel();
  OpenPause();
  ui::EventSystem* es = ui::EventSystem::current();
  GameObject* slider = Find("Settings/Music slider", "Settings");
  ASSERT_NE(slider, nullptr);
  for (int i = 0; i < 20 && es->currentSelectedGameObject() != slider; ++i) {
    KeyTap(SDLK_UP);
    Frames(2);
  }
  ASSERT_EQ(es->currentSelectedGameObject(), slider);
  for (int i = 0; i < 3; ++i) {
    KeyTap(SDLK_LEFT);
    Frames(2);
  }
  EXPECT_FLOAT_EQ(slider->GetComponent<ui::Slider>()->value(), 70);
  EXPECT_FLOAT_EQ(StoredSettings::GetFloat("music", -1), 70);
  // Back down to a toggle, and Return flips it.
  for (int i = 0; i < 20 && es->currentSelectedGameObject() != Find("Settings/InvertAim", "Settings"); ++i) {
    KeyTap(SDLK_DOWN);
    Frames(2);
  }
  ASSERT_EQ(es->currentSelectedGameObject(), Find("Settings/InvertAim", "Settings"));
  KeyTap(SDLK_RETURN);
  EXPECT_EQ(StoredSettings::GetInt("invert", -1), 1);
}

TEST_F(SettingsPanelGameTest, ALanguageButtonRelocalizesTheShownTextsAtOnce) {
  PlayLevel();
  OpenPause();
  auto label = [&](const std::string& name) {
    GameObject* g = Find(name, "Settings");
    return g ? g->GetComponentInChildren<ui::Text>()->text() : std::string();
  };
  const struct {
    const char* code;
    const char* resume;
    const char* title;
  } cases[] = {{"de", "Weiter", "Level 1 pausiert"}, {"fr", "Reprendre", "Niveau 1 en pause"}, {"en", "Resume", "Level 1 paused"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Tap(std::string("Language ") + c.code, "Settings")) << c.code;
    EXPECT_EQ(LocalizationManager::currentLanguageCode(), c.code);
    EXPECT_EQ(StoredSettings::GetString(LocalizationManager::SETTING_KEY), c.code);
    EXPECT_EQ(label("Pause/Resume"), c.resume);
    EXPECT_EQ(FindComponent<ui::Text>("Title", "Settings")->text(), c.title);
    // Every language is offered by its own name whatever the current one is.
    EXPECT_EQ(label("Language de"), "Deutsch");
    EXPECT_EQ(label("Language fr"), "Français");
    Frames(2);
    MaybeSaveShot(std::string("pause_") + c.code);
  }
}

TEST_F(SettingsPanelGameTest, ThePrivacyButtonOpensTheShippedPageOrWithShiftFlipsTheOptOut) {
  std::vector<std::string> opened;
  PrivacyPolicyButton::openUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  PlayLevel();
  OpenPause();
  ASSERT_TRUE(Tap("Settings/Privacy", "Settings"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("file://", 0), 0u) << opened[0];
  EXPECT_TRUE(std::filesystem::exists(opened[0].substr(7))) << opened[0];
  EXPECT_NE(opened[0].find("privacy_en.html"), std::string::npos);
  EXPECT_EQ(StoredSettings::GetInt("FacebookOptOut", 0), 0);

  Key(SDLK_LSHIFT, true);
  for (int expected : {1, 0}) {
    ASSERT_TRUE(Tap("Settings/Privacy", "Settings"));
    EXPECT_EQ(StoredSettings::GetInt("FacebookOptOut", -1), expected);
  }
  Key(SDLK_LSHIFT, false);
  EXPECT_EQ(opened.size(), 1u);

  // Three fingers held on the panel while a fourth taps the button flip it too.
  auto finger = [&](Uint32 type, SDL_FingerID id, Vector2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / WIDTH;
    e.tfinger.y = at.y / HEIGHT;
    e.tfinger.pressure = 1;
    loop.Queue(e);
  };
  GameObject* title = Find("Title", "Settings");
  ASSERT_NE(title, nullptr);
  Vector2 hold = WindowPoint(*title);
  for (SDL_FingerID id : {1, 2, 3}) finger(SDL_FINGERDOWN, id, {hold.x - 120 + 60.0f * static_cast<float>(id), hold.y});
  Frames(2);
  Vector2 button = WindowPoint(*Find("Settings/Privacy", "Settings"));
  finger(SDL_FINGERDOWN, 4, button);
  Frames(1);
  finger(SDL_FINGERUP, 4, button);
  Frames(1);
  EXPECT_EQ(StoredSettings::GetInt("FacebookOptOut", -1), 1);
  for (SDL_FingerID id : {1, 2, 3}) finger(SDL_FINGERUP, id, {hold.x - 120 + 60.0f * static_cast<float>(id), hold.y});
  Frames(2);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(Current(), "Settings");  // the held fingers closed nothing
  PrivacyPolicyButton::openUrl = nullptr;
}

}  // namespace
