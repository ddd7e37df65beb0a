/*
 * Checks how InputMap turns pads, keyboard and mouse into one player's named axes and buttons, and
 * how it tracks devices. Tests attach made-up pads and inject buttons and axes straight into them,
 * while keys, mouse and touches arrive as SDL events through Input. Both routes meet in the
 * player's actions and in the last active controller. Down and up states last one frame, so a test
 * begins a new frame before it expects them to clear.
 */
#include "engine/input/InputMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "InputEvents.h"

using namespace engine;
using namespace input_events;

namespace {

class InputMapTest : public InputFrameTest {
 protected:
  // Dereferenced unchecked, so it relies on player 0 existing, which OnlyPlayerZeroExists asserts.
  InputPlayer& player() { return *InputMap::GetPlayer(0); }
  // The pad is connected on return, but connecting does not make it the last active controller; a
  // test that needs that must also press something or push a stick.
  static ControllerPtr AttachPad(bool canVibrate = false, ControllerType type = ControllerType::joystick,
                                 const char* name = "Test pad") {
    InputMap::InjectedDevice d;
    d.type = type;
    d.name = name;
    d.hardwareTypeGuid = "bc043dba-df07-4135-929c-5b4398d29579";
    d.canVibrate = canVibrate;
    return InputMap::Attach(d);
  }
};

TEST_F(InputMapTest, OnlyPlayerZeroExists) {
  EXPECT_EQ(InputMap::playerCount(), 1);
  ASSERT_NE(InputMap::GetPlayer(0), nullptr);
  EXPECT_EQ(InputMap::GetPlayer(0)->id(), 0);
  // Ids outside the range, negative ones included, give null and not a fallback player.
  EXPECT_EQ(InputMap::GetPlayer(1), nullptr);
  EXPECT_EQ(InputMap::GetPlayer(-1), nullptr);
}

TEST_F(InputMapTest, StickAxesHaveARadialDeadZoneAndYPointsUp) {
  ControllerPtr pad = AttachPad();
  struct Case {
    float x, y;  // as SDL reports the stick: y down
    float expectX, expectY;
  };
  // The dead zone measures the length of both axes together. (0.1, 0.1) has length 0.141 and reads
  // as zero, while (0.12, 0.1) has 0.156 and passes. Values that pass are not rescaled to start
  // from zero, so 0.6 stays 0.6.
  const Case cases[] = {
      {0, 0, 0, 0},
      {0.1f, 0.1f, 0, 0},         // inside the dead zone together
      {0.12f, 0.1f, 0.12f, -0.1f},  // just outside it together: both pass, unscaled
      {0.14f, 0, 0, 0},
      {0.6f, 0, 0.6f, 0},
      {0, -1, 0, 1},              // stick pushed up
      {-1, 1, -1, -1},
  };
  for (const Case& c : cases) {
    BeginFrame();
    // An injected axis keeps its value over frames, so each case has to set both axes, even to 0.
    pad->InjectAxis(GamepadAxis::leftX, c.x);
    pad->InjectAxis(GamepadAxis::leftY, c.y);
    EXPECT_NEAR(player().GetAxis("X"), c.expectX, 1e-4) << c.x << "," << c.y;
    EXPECT_NEAR(player().GetAxis("Y"), c.expectY, 1e-4) << c.x << "," << c.y;
    EXPECT_EQ(player().GetAxisRaw("X"), player().GetAxis("X"));
  }
  // The limit can be changed on a live player: 0.4 passed the old one but lies under 0.5.
  player().stickDeadZone = 0.5f;
  pad->InjectAxis(GamepadAxis::leftX, 0.4f);
  pad->InjectAxis(GamepadAxis::leftY, 0);
  EXPECT_EQ(player().GetAxis("X"), 0);
}

TEST_F(InputMapTest, DpadAndKeysDriveTheAxesAndTheStrongestSourceWins) {
  ControllerPtr pad = AttachPad();
  struct Case {
    std::vector<KeyCode> keys;
    std::vector<GamepadButton> buttons;
    float stickX;
    float expectX, expectY;
  };
  // Sources are compared by magnitude, not added. With the d-pad left and the stick at 0.3 the
  // result is -1, where a sum would give -0.7. Opposite keys are the exception, as they cancel
  // within the keyboard.
  const std::vector<Case> cases = {
      {{KeyCode::leftArrow}, {}, 0, -1, 0},
      {{KeyCode::d}, {}, 0, 1, 0},
      {{KeyCode::w}, {}, 0, 0, 1},
      {{KeyCode::downArrow}, {}, 0, 0, -1},
      {{KeyCode::leftArrow, KeyCode::rightArrow}, {}, 0, 0, 0},  // opposite keys cancel
      {{}, {GamepadButton::dpadUp}, 0, 0, 1},
      {{}, {GamepadButton::dpadLeft}, 0.3f, -1, 0},
      {{KeyCode::a}, {}, 0.5f, -1, 0},
      {{}, {}, -0.7f, -0.7f, 0},
  };
  for (const Case& c : cases) {
    BeginFrame();
    for (KeyCode k : c.keys) Input::HandleEvent(KeyDown(k));
    for (GamepadButton b : c.buttons) pad->InjectButton(b, true);
    // Set in every case, also to 0, because the previous case's stick value would otherwise still
    // be there.
    pad->InjectAxis(GamepadAxis::leftX, c.stickX);
    EXPECT_NEAR(player().GetAxis("X"), c.expectX, 1e-4) << c.keys.size() << " keys, stick " << c.stickX;
    EXPECT_NEAR(player().GetAxis("Y"), c.expectY, 1e-4);
    // Lets go of everything in a frame of its own, so that held keys and buttons do not leak into
    // the next case.
    BeginFrame();
    for (KeyCode k : c.keys) Input::HandleEvent(KeyUp(k));
    for (GamepadButton b : c.buttons) pad->InjectButton(b, false);
  }
}

TEST_F(InputMapTest, ButtonActionsAreDownAndUpForExactlyOneFrame) {
  ControllerPtr pad = AttachPad();
  // One frame: the pad changes and key events to apply in it, then what the action must report
  // afterwards. State carries over from step to step, so their order matters.
  struct Step {
    std::vector<std::pair<GamepadButton, bool>> pad;
    std::vector<SDL_Event> keys;
    bool down, held, up;
  };
  // An action is held while at least one of its sources is. Space joins while the pad's button is
  // down, so releasing that button gives no up; only the release of space, the last source, does.
  // A tap inside one frame reports down and up together but is not held.
  const std::vector<Step> steps = {
      {{}, {}, false, false, false},
      {{{GamepadButton::a, true}}, {}, true, true, false},
      {{}, {}, false, true, false},
      {{}, {KeyDown(KeyCode::space)}, false, true, false},  // a second source while held: no new press
      {{{GamepadButton::a, false}}, {}, false, true, false},  // still held by the key
      {{}, {KeyUp(KeyCode::space)}, false, false, true},
      {{}, {}, false, false, false},
      {{{GamepadButton::a, true}, {GamepadButton::a, false}}, {}, true, false, true},  // a tap within a frame
      {{}, {KeyDown(KeyCode::returnKey)}, true, true, false},
      {{}, {KeyUp(KeyCode::returnKey)}, false, false, true},
  };
  int frame = 0;
  for (const Step& s : steps) {
    BeginFrame();
    // Pad changes are applied in list order, which is what makes press then release a tap.
    for (auto [b, pressed] : s.pad) pad->InjectButton(b, pressed);
    for (const SDL_Event& e : s.keys) Input::HandleEvent(e);
    EXPECT_EQ(player().GetButtonDown("A"), s.down) << "frame " << frame;
    EXPECT_EQ(player().GetButton("A"), s.held) << "frame " << frame;
    EXPECT_EQ(player().GetButtonUp("A"), s.up) << "frame " << frame;
    ++frame;
  }
}

TEST_F(InputMapTest, NamedButtonsReadTheirPadButtonAndKeyboardFallback) {
  ControllerPtr pad = AttachPad();
  struct Case {
    const char* action;
    GamepadButton button;
    KeyCode key;  // none: no keyboard fallback
  };
  // An action with two keys has a row for each, and Back and Select are two names for the same
  // button and key.
  const Case cases[] = {
      {"A", GamepadButton::a, KeyCode::returnKey},
      {"A", GamepadButton::a, KeyCode::space},
      {"B", GamepadButton::b, KeyCode::backspace},
      {"X", GamepadButton::x, KeyCode::none},
      {"Y", GamepadButton::y, KeyCode::none},
      {"Start", GamepadButton::start, KeyCode::p},
      {"Back", GamepadButton::back, KeyCode::tab},
      {"Select", GamepadButton::back, KeyCode::tab},
      {"LB", GamepadButton::leftShoulder, KeyCode::q},
      {"RB", GamepadButton::rightShoulder, KeyCode::e},
      {"LT", GamepadButton::leftTrigger, KeyCode::none},
      {"RT", GamepadButton::rightTrigger, KeyCode::none},
      {"LS", GamepadButton::leftStick, KeyCode::none},
      {"RS", GamepadButton::rightStick, KeyCode::none},
  };
  for (const Case& c : cases) {
    BeginFrame();
    pad->InjectButton(c.button, true);
    EXPECT_TRUE(player().GetButtonDown(c.action)) << c.action;
    // The release gets its own frame, because the press reported by the frame before must be over.
    BeginFrame();
    pad->InjectButton(c.button, false);
    EXPECT_TRUE(player().GetButtonUp(c.action)) << c.action;
    if (c.key == KeyCode::none) continue;
    BeginFrame({KeyDown(c.key)});
    EXPECT_TRUE(player().GetButtonDown(c.action)) << c.action << " by key";
    // Without this release the next row could fail: A has both return and space, and a second
    // source pressed while the first is held is not a new press.
    BeginFrame({KeyUp(c.key)});
  }
  // Escape belongs to the menus' own key handling, not to any action.
  BeginFrame({KeyDown(KeyCode::escape)});
  for (const char* action : {"A", "B", "Start", "Back", "Select"}) EXPECT_FALSE(player().GetButton(action)) << action;
}

TEST_F(InputMapTest, TriggersActAsButtonsPastHalfTravel) {
  ControllerPtr pad = AttachPad();
  BeginFrame();
  // Below half travel the trigger is no button yet, but its analog value can still be read from
  // the pad.
  pad->InjectAxis(GamepadAxis::rightTrigger, 0.4f);
  EXPECT_FALSE(player().GetButton("RT"));
  EXPECT_NEAR(pad->GetAxis(GamepadAxis::rightTrigger), 0.4f, 1e-4);
  // Crossing the threshold counts as a press in the same frame, with no button event involved.
  pad->InjectAxis(GamepadAxis::rightTrigger, 0.6f);
  EXPECT_TRUE(player().GetButtonDown("RT"));
  BeginFrame();
  // Falling back under the threshold is the release, even though the trigger is not fully let go.
  pad->InjectAxis(GamepadAxis::rightTrigger, 0.2f);
  EXPECT_TRUE(player().GetButtonUp("RT"));
}

TEST_F(InputMapTest, UnknownActionsWarnOnceAndReadAsNothing) {
  LogCapture log;
  // Three reads through two kinds of query give a single warning, so a script that polls a wrong
  // name each frame does not flood the log.
  EXPECT_EQ(player().GetAxis("Jump"), 0);
  EXPECT_FALSE(player().GetButtonDown("Jump"));
  EXPECT_FALSE(player().GetButton("Jump"));
  EXPECT_EQ(log.Count(LogLevel::warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::warning, "Unknown input action Jump"));
  // Defining the name later makes it usable at once; the earlier warning does not block it.
  player().DefineButton("Jump", {{GamepadButton::a}, {KeyCode::j}});
  BeginFrame({KeyDown(KeyCode::j)});
  EXPECT_TRUE(player().GetButtonDown("Jump"));
}

TEST_F(InputMapTest, LastActiveControllerFollowsWhatWasUsedAndAnnouncesChanges) {
  // Declared before the subscription, so it outlives the callback that writes to it.
  std::vector<ControllerType> changes;
  Subscription sub(InputMap::OnLastActiveControllerChanged,
                   [&changes](ControllerPtr c) { changes.push_back(c->type()); });
  EXPECT_EQ(InputMap::lastActiveController(), InputMap::mouse()) << "the mouse until something else is used";
  ControllerPtr pad = AttachPad();
  EXPECT_EQ(InputMap::lastActiveController(), InputMap::mouse()) << "connecting is not using";

  BeginFrame({KeyDown(KeyCode::x)});
  EXPECT_EQ(InputMap::lastActiveController(), InputMap::keyboard());
  BeginFrame({KeyUp(KeyCode::x), KeyDown(KeyCode::y)});  // the same device again: no announcement
  pad->InjectAxis(GamepadAxis::leftX, 0.2f);               // drift is not use
  EXPECT_EQ(InputMap::lastActiveController(), InputMap::keyboard());
  // Same frame and same axis as the drift above: the limit for use lies somewhere between 0.2 and
  // 0.5.
  pad->InjectAxis(GamepadAxis::leftX, 0.5f);
  EXPECT_EQ(InputMap::lastActiveController(), pad);
  BeginFrame({FingerDown(3, 0.5f, 0.5f)});  // touches count as the mouse
  EXPECT_EQ(InputMap::lastActiveController(), InputMap::mouse());
  pad->InjectButton(GamepadButton::start, true);
  EXPECT_EQ(player().lastActiveController(), pad);
  // Four entries for four changes. The mouse at the start is not announced, nor are the second
  // key, the drift or the connection.
  const std::vector<ControllerType> expected = {ControllerType::keyboard, ControllerType::joystick,
                                                ControllerType::mouse, ControllerType::joystick};
  EXPECT_EQ(changes, expected);
}

TEST_F(InputMapTest, PadsComeAndGoWithTheirNotifications) {
  // One log for three notifications, so their order relative to each other is checked too: +
  // connected, - disconnected, * last active changed.
  std::vector<std::string> log;
  Subscription on(InputMap::OnControllerConnected, [&log](ControllerPtr c) { log.push_back("+" + c->name()); });
  Subscription off(InputMap::OnControllerDisconnected, [&log](ControllerPtr c) { log.push_back("-" + c->name()); });
  Subscription change(InputMap::OnLastActiveControllerChanged, [&log](ControllerPtr c) { log.push_back("*" + c->name()); });

  ControllerPtr pad = AttachPad();
  ControllerPtr custom = AttachPad(false, ControllerType::custom, "Custom");
  EXPECT_EQ(player().joystickCount(), 1) << "custom devices are not joysticks";
  EXPECT_EQ(InputMap::pads().size(), 2u);
  // The two attached devices plus the keyboard and mouse, which are listed without being attached.
  EXPECT_EQ(InputMap::controllers().size(), 4u);
  EXPECT_EQ(InputMap::FindController(pad->id()), pad);
  EXPECT_LT(pad->id(), Controller::MOUSE_ID);
  EXPECT_EQ(pad->hardwareTypeGuid(), "bc043dba-df07-4135-929c-5b4398d29579");
  EXPECT_TRUE(pad->isInjected());

  // Makes the keyboard the active device first, so the use of the custom device afterwards is a
  // change that gets announced.
  BeginFrame({KeyDown(KeyCode::q)});
  BeginFrame();
  custom->InjectButton(GamepadButton::a, true);
  EXPECT_TRUE(player().GetButtonDown("A")) << "custom devices feed the actions too";
  BeginFrame();
  // The custom device lets go before the pad presses, so from here on A is held by the pad alone.
  // That matters for the detach below, where A must drop.
  custom->InjectButton(GamepadButton::a, false);
  pad->InjectButton(GamepadButton::a, true);
  ASSERT_EQ(InputMap::lastActiveController(), pad);
  // A new frame, so the button is plainly held and no longer just pressed when the pad goes.
  BeginFrame();
  ASSERT_TRUE(player().GetButton("A"));

  // Removes the device from the lists and drops its held buttons. Since it was the active one,
  // another device takes its place.
  InputMap::Detach(pad);
  EXPECT_FALSE(pad->isConnected()) << "a kept pointer stays valid";
  EXPECT_EQ(InputMap::FindController(pad->id()), nullptr);
  EXPECT_EQ(player().joystickCount(), 0);
  EXPECT_EQ(InputMap::lastActiveController(), custom) << "back to the most recently used device left";
  EXPECT_FALSE(player().GetButton("A")) << "a gone pad's held button no longer counts";
  pad->InjectButton(GamepadButton::b, true);  // events for a gone device are ignored
  EXPECT_FALSE(player().GetButton("B"));
  InputMap::Detach(pad);  // twice is harmless

  // The disconnect is announced before the change of active device that it causes. The second
  // Detach and the press on the gone pad add nothing.
  const std::vector<std::string> expected = {"+Test pad", "+Custom",   "*Keyboard", "*Custom",
                                             "*Test pad", "-Test pad", "*Custom"};
  EXPECT_EQ(log, expected);
}

TEST_F(InputMapTest, AnyButtonOfADeviceHeldPressedChangedOrReleased) {
  ControllerPtr pad = AttachPad();
  struct Step {
    int press;  // +1 press, -1 release, 0 nothing
    bool held, down, up, changed;
  };
  // Changed is true on the press and on the release, but not in the frames between them while the
  // button stays held.
  const Step steps[] = {
      {0, false, false, false, false}, {+1, true, true, false, true}, {0, true, false, false, false},
      {-1, false, false, true, true},  {0, false, false, false, false},
  };
  for (const Step& s : steps) {
    BeginFrame();
    if (s.press) pad->InjectButton(GamepadButton::dpadDown, s.press > 0);
    EXPECT_EQ(pad->GetAnyButton(), s.held);
    EXPECT_EQ(pad->GetAnyButtonDown(), s.down);
    EXPECT_EQ(pad->GetAnyButtonUp(), s.up);
    EXPECT_EQ(pad->GetAnyButtonChanged(), s.changed);
    // The player sees the pad's press as well, since an attached pad feeds it.
    EXPECT_EQ(player().GetAnyButtonDown(), s.down);
  }
  BeginFrame({KeyDown(KeyCode::f5)});
  EXPECT_TRUE(InputMap::keyboard()->GetAnyButtonDown());
  EXPECT_TRUE(player().GetAnyButtonDown()) << "the keyboard belongs to the player";
  EXPECT_FALSE(InputMap::mouse()->GetAnyButton());
  // F5 is still held from the frame before, but that is not a new press, so the player's answer
  // depends on the mouse alone.
  BeginFrame({MouseButton(SDL_BUTTON_LEFT, true)});
  EXPECT_TRUE(InputMap::mouse()->GetAnyButtonDown());
  EXPECT_FALSE(player().GetAnyButtonDown()) << "pointer presses are not controller buttons";
}

TEST_F(InputMapTest, RumbleRunsForItsDurationOnDevicesWithMotors) {
  ControllerPtr pad = AttachPad(true);
  EXPECT_TRUE(pad->supportsVibration());
  EXPECT_EQ(pad->vibrationMotorCount(), 2);
  // Runs a frame before the first rumble, so the durations below are counted from a clock that has
  // already started.
  RunFrames(1);
  // The arguments are level and seconds: both motors at 0.5 for 0.2 s.
  EXPECT_TRUE(pad->SetVibrationBothMotors(0.5f, 0.2f));
  // Replaces level and duration for motor 1 only; motor 0 keeps its own end time. That is why
  // motor 0 is off at 0.25 s while motor 1 runs on until after 0.5 s.
  EXPECT_TRUE(pad->SetVibration(1, 2.0f, 0.5f));  // levels are clamped to 1
  EXPECT_EQ(pad->GetVibration(0), 0.5f);
  EXPECT_EQ(pad->GetVibration(1), 1.0f);
  // Six frames make 0.1 s, so one is a sixtieth of a second. The loops add up: 6, then 15, then 33
  // frames.
  for (int i = 0; i < 6; ++i) Frame();  // 0.1 s
  EXPECT_EQ(pad->GetVibration(0), 0.5f);
  for (int i = 0; i < 9; ++i) Frame();  // 0.25 s
  EXPECT_EQ(pad->GetVibration(0), 0.0f);
  EXPECT_EQ(pad->GetVibration(1), 1.0f);
  for (int i = 0; i < 18; ++i) Frame();  // 0.55 s
  EXPECT_EQ(pad->GetVibration(1), 0.0f);

  EXPECT_TRUE(pad->SetVibration(0, 0.3f));  // no duration: until stopped
  // Two seconds, far beyond the durations used above.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(pad->GetVibration(0), 0.3f);
  pad->StopVibration();
  EXPECT_EQ(pad->GetVibration(0), 0.0f);
  // Motor indices are 0 and 1; others are refused with false.
  EXPECT_FALSE(pad->SetVibration(2, 1, 1)) << "there are two motors";
  EXPECT_FALSE(pad->SetVibration(-1, 1, 1));
}

TEST_F(InputMapTest, RumbleIsANoOpWhereThereAreNoMotors) {
  ControllerPtr still = AttachPad(false);
  EXPECT_FALSE(still->supportsVibration());
  EXPECT_EQ(still->vibrationMotorCount(), 0);
  // The return value tells the caller that nothing will rumble. Levels then read as 0, and
  // stopping is allowed.
  EXPECT_FALSE(still->SetVibrationBothMotors(0.5f, 0.2f));
  EXPECT_EQ(still->GetVibration(0), 0.0f);
  still->StopVibration();

  BeginFrame({KeyDown(KeyCode::k)});
  ASSERT_EQ(player().lastActiveController(), InputMap::keyboard());
  // The player passes the call to the last active controller and does not look for another device
  // that could rumble.
  EXPECT_FALSE(player().SetVibrationBothMotors(0.5f, 0.2f)) << "the keyboard cannot rumble";
  EXPECT_FALSE(InputMap::mouse()->SetVibration(0, 1, 1));

  ControllerPtr rumbler = AttachPad(true);
  // Attaching is not enough; the press makes this pad the active one, so the player's call reaches
  // it.
  rumbler->InjectButton(GamepadButton::a, true);
  EXPECT_TRUE(player().SetVibrationBothMotors(0.1f, 0.1f)) << "the last active pad rumbles";
  EXPECT_EQ(rumbler->GetVibration(1), 0.1f);
  player().StopVibration();
  EXPECT_EQ(rumbler->GetVibration(1), 0.0f);
}

TEST_F(InputMapTest, EngineResetDropsInjectedDevicesAndState) {
  ControllerPtr pad = AttachPad(true);
  pad->InjectButton(GamepadButton::a, true);
  pad->SetVibration(0, 1);
  player().DefineButton("Extra", {{GamepadButton::x}, {}});
  // The test still holds its pointer, so the pad can be asked afterwards: it must be disconnected
  // and its open-ended rumble stopped.
  Engine::Reset();
  EXPECT_TRUE(InputMap::pads().empty());
  EXPECT_FALSE(pad->isConnected());
  EXPECT_EQ(pad->GetVibration(0), 0.0f);
  EXPECT_EQ(InputMap::lastActiveController(), InputMap::mouse());
  // Reset goes back to the built-in set of actions: the added one is gone, while A and X are there
  // again.
  EXPECT_FALSE(player().HasButton("Extra"));
  EXPECT_TRUE(player().HasButton("A"));
  EXPECT_TRUE(player().HasAxis("X"));
}

}  // namespace
