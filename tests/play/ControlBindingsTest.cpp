/*
 * Follows key and button bindings from the defaults through rebinding, refusal and storing to the
 * labels the player reads. A binding lives in the input map of player 0 and, as JSON text, in the
 * stored settings; BindKey and BindButton change both, and Load brings the stored text back into
 * the map. Most tests therefore look at it from two sides: what ControlBindings reports, and
 * whether a press really reaches the action. Input is put in with BeginFrame and read before
 * Engine::Frame finishes that frame.
 */
#include "play/ControlBindings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"
#include "engine/input/InputEvents.h"
#include "platform/LocalizationManager.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

using namespace engine;
using namespace input_events;

namespace {

class ControlBindingsTest : public InputFrameTest {
 protected:
  PathsGuard guard;
  TempDir dir{"controls"};

  // The temporary folder has to be set before Reload, and Reload has to come before Load, which
  // would otherwise apply bindings stored somewhere else.
  void SetUp() override {
    InputFrameTest::SetUp();
    Paths::SetUserDataDir(dir.path());
    StoredSettings::Reload();
    ControlBindings::Load();
  }
  InputPlayer& player() { return *InputMap::GetPlayer(0); }
  // Presses and lets go of a key over two frames; whether the action saw it go down.
  bool PressSeenBy(KeyCode key, const char* action) {
    BeginFrame({KeyDown(key)});
    // GetButtonDown tells of the press only in the frame it happens, so it is read before that
    // frame is finished.
    bool seen = player().GetButtonDown(action);
    Engine::Frame(FRAME);
    // The release gets a frame of its own, so the next call finds the key up and can see it go
    // down again.
    Frame({KeyUp(key)});
    return seen;
  }
};

TEST_F(ControlBindingsTest, TheDefaultsAreTheInputMapsOwnAndFreeOfClashes) {
  for (int i = 0; i < GAME_ACTION_COUNT; ++i) {
    auto a = static_cast<GameAction>(i);
    ActionBinding b = ControlBindings::Default(a);
    EXPECT_FALSE(b.keys.empty()) << ControlBindings::ActionName(a);
    EXPECT_FALSE(b.buttons.empty()) << ControlBindings::ActionName(a);
    EXPECT_EQ(ControlBindings::Get(a), b);
  }
  // What is written for the defaults must be readable again, or storing the full set would make
  // the next Load refuse it.
  EXPECT_TRUE(ControlBindings::FromJson(ControlBindings::ToJson()).has_value());
  EXPECT_TRUE(PressSeenBy(KeyCode::escape, "Pause"));
  // Escape serves both actions by default, so one key may belong to two actions that don't clash.
  EXPECT_TRUE(PressSeenBy(KeyCode::escape, "MenuBack"));
  EXPECT_TRUE(PressSeenBy(KeyCode::space, "Shoot"));
}

// A key bound to an action does what the action does, and the key it had before does not.
TEST_F(ControlBindingsTest, ABoundKeyTakesOverTheAction) {
  // The bind functions return a refusal or nothing, so a false result here means that the binding
  // was taken.
  ASSERT_FALSE(ControlBindings::BindKey(GameAction::pause, KeyCode::k));
  EXPECT_TRUE(PressSeenBy(KeyCode::k, "Pause"));
  EXPECT_FALSE(PressSeenBy(KeyCode::escape, "Pause"));
  // Binding replaces the whole list of keys and not just the first: Pause had both escape and P,
  // and neither works any more.
  EXPECT_FALSE(PressSeenBy(KeyCode::p, "Pause"));
  EXPECT_TRUE(PressSeenBy(KeyCode::escape, "MenuBack")) << "other actions keep their keys";

  // Aiming reads its axis from the aim actions' keys.
  ASSERT_FALSE(ControlBindings::BindKey(GameAction::aimLeft, KeyCode::j));
  BeginFrame({KeyDown(KeyCode::j)});
  EXPECT_FLOAT_EQ(player().GetAxis("AimX"), -1);
  Engine::Frame(FRAME);
  Frame({KeyUp(KeyCode::j)});
  BeginFrame({KeyDown(KeyCode::leftArrow)});
  // The left arrow aimed left until J took its place. The page axis reads the same arrow on its
  // own and must not change with it.
  EXPECT_FLOAT_EQ(player().GetAxis("AimX"), 0);
  EXPECT_FLOAT_EQ(player().GetAxis("PageTurn"), -1) << "the book keeps its own page keys";
  Engine::Frame(FRAME);
}

TEST_F(ControlBindingsTest, APadButtonTakesOverTheAction) {
  InputMap::InjectedDevice d;
  ControllerPtr pad = InputMap::Attach(d);
  ASSERT_FALSE(ControlBindings::BindButton(GameAction::shoot, GamepadButton::rightShoulder));
  BeginFrame();
  // The button goes down after BeginFrame has started the frame, and the action must see it within
  // that same frame.
  pad->InjectButton(GamepadButton::rightShoulder, true);
  EXPECT_TRUE(player().GetButtonDown("Shoot"));
  // Shooting and confirming both start out on A. Moving one must not take the other along, so the
  // right shoulder only shoots and A, in the next frame, only confirms.
  EXPECT_FALSE(player().GetButtonDown("Confirm"));
  Engine::Frame(FRAME);
  BeginFrame();
  pad->InjectButton(GamepadButton::rightShoulder, false);
  pad->InjectButton(GamepadButton::a, true);
  EXPECT_FALSE(player().GetButtonDown("Shoot"));
  EXPECT_TRUE(player().GetButtonDown("Confirm"));
  Engine::Frame(FRAME);
}

// What is refused leaves every binding as it was and names what it clashes with.
TEST_F(ControlBindingsTest, AClashingBindingIsRefused) {
  struct Case {
    const char* name;
    GameAction action;
    // Each case fills in either the key or the button, and the loop calls the bind function for
    // the one that is there.
    std::optional<KeyCode> key;
    std::optional<GamepadButton> button;
    std::optional<GameAction> with;  // none: the menus' movement
  };
  const Case cases[] = {
      {"aim on the pause key", GameAction::aimUp, KeyCode::p, {}, GameAction::pause},
      {"shoot on the aim key", GameAction::shoot, KeyCode::w, {}, GameAction::aimUp},
      {"pause on the shot button", GameAction::pause, {}, GamepadButton::a, GameAction::shoot},
      {"back on confirm's key", GameAction::back, KeyCode::returnKey, {}, GameAction::confirm},
      {"back on a page key", GameAction::back, KeyCode::d, {}, std::nullopt},
      {"next page on back's key", GameAction::pageNext, KeyCode::backspace, {}, GameAction::back},
      {"confirm on an arrow", GameAction::confirm, KeyCode::downArrow, {}, std::nullopt},
      {"back on the d-pad", GameAction::back, {}, GamepadButton::dpadLeft, std::nullopt},
  };
  // The JSON text holds the bindings of all actions, so a single comparison shows that a refusal
  // changed none of them.
  const std::string before = ControlBindings::ToJson();
  for (const Case& c : cases) {
    std::optional<ControlBindings::Refusal> r =
        c.key ? ControlBindings::BindKey(c.action, *c.key) : ControlBindings::BindButton(c.action, *c.button);
    ASSERT_TRUE(r.has_value()) << c.name;
    EXPECT_EQ(r->with, c.with) << c.name;
    EXPECT_EQ(ControlBindings::ToJson(), before) << c.name;
  }
  // The test began with an empty data folder and has only had refusals so far, so nothing may have
  // been stored.
  EXPECT_FALSE(StoredSettings::HasKey(ControlBindings::CONTROLS_KEY));
  // Keys that only clash on other screens are fine: shooting and confirming share a key.
  EXPECT_FALSE(ControlBindings::BindKey(GameAction::confirm, KeyCode::k));
  EXPECT_FALSE(ControlBindings::BindKey(GameAction::shoot, KeyCode::k));
}

// Plays a restart within one process: save, put the map back to its defaults, reread the settings
// from disk and load. Leaving out a step would let the new bindings pass simply because they were
// still in memory.
TEST_F(ControlBindingsTest, TheBindingsSurviveARestartAndResetGoesBackToTheDefaults) {
  ASSERT_FALSE(ControlBindings::BindKey(GameAction::pause, KeyCode::k));
  ASSERT_FALSE(ControlBindings::BindButton(GameAction::back, GamepadButton::y));
  ASSERT_TRUE(StoredSettings::Save());
  // A new start: the engine's default map, then what the data dir holds.
  InputMap::GetPlayer(0)->UseDefaultMap();
  StoredSettings::Reload();
  // The map has really forgotten K at this point, so the values checked after Load come from the
  // stored text.
  EXPECT_EQ(ControlBindings::Get(GameAction::pause), ControlBindings::Default(GameAction::pause));
  ControlBindings::Load();
  EXPECT_EQ(ControlBindings::Get(GameAction::pause).keys, std::vector<KeyCode>{KeyCode::k});
  EXPECT_EQ(ControlBindings::Get(GameAction::back).buttons, std::vector<GamepadButton>{GamepadButton::y});
  EXPECT_TRUE(PressSeenBy(KeyCode::k, "Pause"));

  // The reset has to clear both places. If the stored text stayed, the old bindings would be back
  // at the next start.
  ControlBindings::ResetToDefaults();
  EXPECT_FALSE(StoredSettings::HasKey(ControlBindings::CONTROLS_KEY));
  EXPECT_TRUE(PressSeenBy(KeyCode::escape, "Pause"));
  EXPECT_FALSE(PressSeenBy(KeyCode::k, "Pause"));
}

// The texts go wrong in different ways: not JSON, not an object, an unknown action, an unknown
// key, a button that isn't a string, an empty list, a missing list and a key that clashes. A
// single bad entry is enough to drop the mapping as a whole.
TEST_F(ControlBindingsTest, ABadStoredMappingFallsBackToTheDefaultsWithALogLine) {
  const char* bad[] = {
      "not json",
      "[1, 2]",
      R"({"Jump": {"keys": ["space"], "buttons": ["a"]}})",
      R"({"Pause": {"keys": ["nokey"], "buttons": ["start"]}})",
      R"({"Pause": {"keys": ["k"], "buttons": ["start", 3]}})",
      R"({"Pause": {"keys": [], "buttons": ["start"]}})",
      R"({"Pause": {"keys": ["k"]}})",
      R"({"Pause": {"keys": ["w"], "buttons": ["start"]}})",  // aim up's key
  };
  for (const char* text : bad) {
    // Pause gets a binding that is neither the default nor the stored one, so a Load that only
    // logged and left the map alone would fail the check below.
    InputMap::GetPlayer(0)->DefineButton("Pause", {{GamepadButton::x}, {KeyCode::z}});
    StoredSettings::SetString(ControlBindings::CONTROLS_KEY, text);
    LogCapture log;
    ControlBindings::Load();
    EXPECT_TRUE(log.ContainsSubstring("using the default controls")) << text;
    EXPECT_EQ(ControlBindings::Get(GameAction::pause), ControlBindings::Default(GameAction::pause)) << text;
  }
  // A partial one is fine: the rest keep their defaults.
  StoredSettings::SetString(ControlBindings::CONTROLS_KEY, R"({"Pause": {"keys": ["k"], "buttons": ["y"]}})");
  // A new capture starts empty; the lines from the bad texts went to the ones inside the loop.
  LogCapture log;
  ControlBindings::Load();
  EXPECT_FALSE(log.ContainsSubstring("default controls"));
  EXPECT_EQ(ControlBindings::Get(GameAction::pause).keys, std::vector<KeyCode>{KeyCode::k});
  EXPECT_EQ(ControlBindings::Get(GameAction::shoot), ControlBindings::Default(GameAction::shoot));
}

TEST_F(ControlBindingsTest, KeysAndButtonsHaveNamesInEveryLanguage) {
  // The fixture loads the bindings but no languages, and the labels are looked up as localized
  // terms.
  ASSERT_TRUE(LocalizationManager::Load());
  struct Case {
    const char* language;
    KeyCode key;
    GamepadButton button;
    const char* keyLabel;
    const char* buttonLabel;
  };
  const Case cases[] = {
      {"en", KeyCode::space, GamepadButton::dpadUp, "Space", "D-pad up"},
      {"de", KeyCode::space, GamepadButton::dpadUp, "Leertaste", "Steuerkreuz hoch"},
      {"fr", KeyCode::escape, GamepadButton::a, "Échap", "A"},
      {"de", KeyCode::keypad4, GamepadButton::paddle2, "Ziffernblock 4", "Paddle 2"},
      {"en", KeyCode::f7, GamepadButton::leftTrigger, "F7", "LT"},
      {"fr", KeyCode::q, GamepadButton::start, "Q", "Start"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(c.language));
    EXPECT_EQ(ControlBindings::KeyLabel(c.key), c.keyLabel);
    EXPECT_EQ(ControlBindings::ButtonLabel(c.button), c.buttonLabel);
  }
  // Every key and button the player can bind reads as a name, never as a term.
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("en"));
  // A term without a translation is shown as the term itself, so a key without a name would give
  // itself away by the "Keys/" in its label. The buttons below are checked for "Pad/" in the same
  // way.
  for (int k = 1; k < KEY_CODE_COUNT; ++k)
    EXPECT_EQ(ControlBindings::KeyLabel(static_cast<KeyCode>(k)).find("Keys/"), std::string::npos) << KeyCodeName(static_cast<KeyCode>(k));
  for (int b = 0; b < GAMEPAD_BUTTON_COUNT; ++b)
    EXPECT_EQ(ControlBindings::ButtonLabel(static_cast<GamepadButton>(b)).find("Pad/"), std::string::npos)
        << GamepadButtonName(static_cast<GamepadButton>(b));
}

}  // namespace
