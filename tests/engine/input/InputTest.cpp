/*
 * Checks the low-level input state: keys, mouse, touches, typed text, screen size, and the pause
 * and focus notifications. Tests send SDL events into Input and query the result directly, or run
 * whole frames and let a script record what its Update sees. Down, up, scroll and text last for
 * one frame, while held state and touches carry over, so the split of events into frames is part
 * of what is tested.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputMap.h"
#include "InputEvents.h"

using namespace engine;
using namespace input_events;

namespace {

// What one Update saw of a key. The defaulted comparison lets a whole run of frames be checked
// against an expected list.
struct Seen {
  bool down, held, up;
  bool operator==(const Seen&) const = default;
};

// Reads a key in Update, as the game's scripts do.
class KeyWatcher : public Behaviour {
 public:
  KeyCode key = KeyCode::leftControl;
  std::vector<Seen> seen;
  // Adds one entry per Update, so the index in seen is the frame number as long as the component
  // exists from the first frame.
  void Update() override { seen.push_back({Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)}); }
};

class InputTest : public InputFrameTest {};

TEST_F(InputTest, KeyPressAndReleaseAreSeenByExactlyOneFrameOfUpdates) {
  auto* watcher = GameObject::Create("W")->AddComponent<KeyWatcher>();
  // A frame without events supplies the first, all-false entry.
  Frame();
  Frame({KeyDown(KeyCode::leftControl)});
  Frame();
  Frame({Key(KeyCode::leftControl, true, true)});  // auto-repeat is not a new press
  Frame({KeyUp(KeyCode::leftControl)});
  Frame();
  const std::vector<Seen> expected = {
      {false, false, false}, {true, true, false}, {false, true, false},
      {false, true, false},  {false, false, true}, {false, false, false},
  };
  EXPECT_EQ(watcher->seen, expected);
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreBothReportedInThatFrame) {
  // The down and up states are recorded separately from the held state, so a release does not
  // erase a press of the same frame. Otherwise a fast tap would be lost to scripts that look once
  // per frame.
  BeginFrame({KeyDown(KeyCode::space), KeyUp(KeyCode::space)});
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::space));
  EXPECT_FALSE(Input::GetKey(KeyCode::space));
  EXPECT_TRUE(Input::anyKeyDown());
  BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::space));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::space));
  EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, EveryKeyCodeHasItsOwnSdlKeyAndBack) {
  std::set<SDL_Keycode> used;
  // Starts at 1, so value 0 is not tested; it has no SDL key to ask for.
  for (int k = 1; k < KEY_CODE_COUNT; ++k) {
    KeyCode key = static_cast<KeyCode>(k);
    SDL_Keycode sym = SdlFromKeyCode(key);
    ASSERT_NE(sym, SDLK_UNKNOWN) << k;
    // insert reports false for a value already in the set, which would mean that two key codes
    // collide and the way back is ambiguous.
    EXPECT_TRUE(used.insert(sym).second) << "two keys share SDL key " << sym;
    EXPECT_EQ(KeyCodeFromSdl(sym), key) << k;
  }
}

TEST_F(InputTest, SdlKeysReachTheNamesTheGameUses) {
  struct Case {
    SDL_Keycode sym;
    KeyCode key;
  };
  // Several SDL keys may lead to one key code, as both escape and the back key do, and a key
  // without a code gives none.
  const Case cases[] = {
      {SDLK_ESCAPE, KeyCode::escape},     {SDLK_AC_BACK, KeyCode::escape},  // the Android back key
      {SDLK_LCTRL, KeyCode::leftControl}, {SDLK_LSHIFT, KeyCode::leftShift},
      {SDLK_RETURN, KeyCode::returnKey},  {SDLK_UP, KeyCode::upArrow},
      {SDLK_LEFT, KeyCode::leftArrow},    {SDLK_w, KeyCode::w},
      {SDLK_5, KeyCode::alpha5},          {SDLK_KP_0, KeyCode::keypad0},
      {SDLK_KP_9, KeyCode::keypad9},      {SDLK_F12, KeyCode::f12},
      {SDLK_F15, KeyCode::f15},           {SDLK_VOLUMEUP, KeyCode::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCodeFromSdl(c.sym), c.key) << c.sym;
    // Built by hand, because Key starts from a KeyCode: it could not send both keys that mean
    // escape, nor one that has no code.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.sym;
    BeginFrame({e});
    if (c.key != KeyCode::none) EXPECT_TRUE(Input::GetKeyDown(c.key)) << c.sym;
    else EXPECT_FALSE(Input::anyKeyDown()) << "unnamed keys are ignored";
    // Released before the next case, since the second row is escape again and has to count as a
    // new press.
    e.type = SDL_KEYUP;
    BeginFrame({e});
  }
}

TEST_F(InputTest, MouseButtonsPositionAndWheel) {
  Screen::SetWindowSize(500, 250, 1000, 500);  // a high-density window: two pixels per point
  // The point (100, 50) is pixel (200, 100) counted from the top; from the bottom that is y = 500
  // - 100 = 400.
  BeginFrame({MouseMove(100, 50)});
  EXPECT_EQ(Input::mousePosition(), Vector2(200, 400));  // y up from the bottom edge
  // A button event carries a position and moves the pointer too: (250, 125) becomes (500, 250).
  // The right button has index 1 and the middle one index 2, unlike SDL's numbers 3 and 2.
  BeginFrame({MouseButton(SDL_BUTTON_RIGHT, true, 250, 125), Wheel(0, 2)});
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(500, 250));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
  EXPECT_TRUE(Input::anyKeyDown()) << "mouse buttons count as keys";
  // An empty frame ends the press and the scroll, while the button stays held.
  BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
  BeginFrame({MouseButton(SDL_BUTTON_RIGHT, false), MouseButton(SDL_BUTTON_MIDDLE, true)});
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_TRUE(Input::GetMouseButtonDown(2));
  // An index that no button has reads as not held.
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, MouseMadeUpFromTouchesCanBeIgnored) {
  // SDL_TOUCH_MOUSEID marks mouse events that SDL makes from touches. By default they act as a
  // real mouse.
  BeginFrame({MouseButton(SDL_BUTTON_LEFT, true, 10, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  BeginFrame({MouseButton(SDL_BUTTON_LEFT, false, 10, 10, SDL_TOUCH_MOUSEID)});
  Input::simulateMouseWithTouches = false;
  // With the setting off, the press and the motion are both dropped. Had the motion been taken,
  // the pointer would be at (300, 500 - 300).
  BeginFrame({MouseButton(SDL_BUTTON_LEFT, true, 10, 10, SDL_TOUCH_MOUSEID), MouseMove(300, 300, SDL_TOUCH_MOUSEID)});
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_NE(Input::mousePosition(), Vector2(300, 200));
}

TEST_F(InputTest, TouchesKeepTheirIdsAndGoThroughTheirPhases) {
  BeginFrame({FingerDown(501, 0.25f, 0.5f), FingerDown(502, 0.75f, 0.0f)});
  ASSERT_EQ(Input::touchCount(), 2);
  // SDL's finger ids 501 and 502 are replaced by small ones, given out from 0.
  Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
  EXPECT_EQ(a.fingerId, 0);
  EXPECT_EQ(b.fingerId, 1);
  EXPECT_EQ(a.phase, TouchPhase::began);
  EXPECT_EQ(a.position, Vector2(250, 250));
  EXPECT_EQ(b.position, Vector2(750, 500));  // the window's top edge

  // From (750, 500) to (700, 450), since y is turned to point up; hence the delta of -50 on both
  // axes.
  BeginFrame({FingerMove(502, 0.7f, 0.1f)});
  // A finger without an event in this frame turns from began to stationary.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::moved);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(-50, -50));

  BeginFrame({FingerUp(501, 0.25f, 0.5f)});
  // A lifted finger stays in the list for the frame in which it ended, so that scripts can see the
  // end.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::stationary);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, 0));

  // The lifted finger is gone; a new one takes the lowest free id, the other keeps its own.
  BeginFrame({FingerDown(503, 0.5f, 0.5f)});
  ASSERT_EQ(Input::touchCount(), 2);
  // Touches are listed by age and not by id: the older finger moves up to index 0 with its id 1,
  // and the new one follows with the freed id 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::began);
}

TEST_F(InputTest, ATapWithinOneFrameShowsBeganThenEnded) {
  BeginFrame({FingerDown(9, 0.5f, 0.5f), FingerMove(9, 0.6f, 0.5f), FingerUp(9, 0.6f, 0.5f)});
  ASSERT_EQ(Input::touchCount(), 1);
  // The end is held back by a frame, as a touch has one phase at a time and a script would
  // otherwise never see it begin. The position is already the latest: 0.6 of 1000 is 600.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(600, 250));
  BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::ended);
  BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesWorkWhileSdlVideoRuns) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  BeginFrame({FingerDown(4, 0.5f, 0.5f)});  // a device SDL does not know: taken as a touch screen
  EXPECT_EQ(Input::touchCount(), 1);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesButtons) {
  BeginFrame({FingerDown(1, 0.1f, 0.1f), MouseButton(SDL_BUTTON_LEFT, true)});
  BeginFrame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  // A cancelled touch is still listed for one frame, as an ended one is, so scripts can drop what
  // they had started.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  BeginFrame({FingerUp(1, 0.1f, 0.1f)});  // the late lift of a cancelled finger changes nothing
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, GetTouchOutOfRangeLogsAndGivesNoTouch) {
  LogCapture log;
  Touch t = Input::GetTouch(0);
  // Id -1 marks the returned value as no touch, since real ids start at 0.
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_TRUE(log.Contains(LogLevel::error, "Touch index out of range"));
}

TEST_F(InputTest, TextTypedThisFrame) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "hé");
  // Two text events in one frame are joined in order. The accented letter takes more than one byte
  // in UTF-8 and must come through whole.
  BeginFrame({e, e});
  EXPECT_EQ(Input::inputString(), "héhé");
  BeginFrame();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, WindowResizeSetsTheScreenSize) {
  BeginFrame({Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720)});
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_TRUE(Screen::isLandscape());
  BeginFrame({Window(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0)});  // minimised windows report nothing
  EXPECT_EQ(Screen::width(), 1280);
}

TEST_F(InputTest, EngineResetForgetsHeldInput) {
  BeginFrame({KeyDown(KeyCode::a), FingerDown(1, 0.5f, 0.5f), MouseButton(SDL_BUTTON_LEFT, true)});
  // No release events are sent; reset alone has to clear the held state of keys, buttons and
  // touches.
  Engine::Reset();
  EXPECT_FALSE(Input::GetKey(KeyCode::a));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::a));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(InputMap::lastActiveController(), InputMap::mouse());
  BeginFrame({Key(KeyCode::a, true, true)});  // the key is still down and repeating: not a new press
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::a));
}

// Pause and focus: each case is a run of events and the notifications they must raise.
TEST_F(InputTest, PauseAndFocusFollowWindowAndSystemEvents) {
  struct Case {
    const char* name;
    bool pauseOnFocusLoss;
    std::vector<SDL_Event> events;
    std::string expected;  // P/R: paused/resumed, F/f: focus gained/lost
    bool pausedAfter;
  };
  // Pausing has several causes, and the application resumes only when none is left: restored but
  // still unfocused, it stays paused. A repeated cause gives no second P. The focus notification
  // comes before the pause or resume it leads to. When returning from the background, only
  // DIDENTERFOREGROUND resumes, not WILLENTERFOREGROUND.
  const std::vector<Case> cases = {
      {"focus away and back", true, {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, "fPFR", false},
      {"focus only", false, {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, "fF", false},
      {"minimised", false, {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_MINIMIZED)}, "P", true},
      {"minimised and restored", false, {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)}, "PR", false},
      {"restored while unfocused", true,
       {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)}, "fP", true},
      {"background", true,
       {App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERBACKGROUND), App(SDL_APP_WILLENTERFOREGROUND)}, "P", true},
      {"back to foreground", true, {App(SDL_APP_DIDENTERBACKGROUND), App(SDL_APP_DIDENTERFOREGROUND)}, "PR", false},
  };
  for (const Case& c : cases) {
    // Some cases end paused or without focus, and the next one has to start from neither.
    Engine::Reset();
    AppLifecycle::pauseOnFocusLoss = c.pauseOnFocusLoss;
    std::string got;
    Subscription pause(AppLifecycle::OnApplicationPause, [&got](bool p) { got += p ? 'P' : 'R'; });
    Subscription focus(AppLifecycle::OnApplicationFocus, [&got](bool f) { got += f ? 'F' : 'f'; });
    Input::NewFrame();
    // No engine frame runs here, so the notifications must be raised while the event is handled.
    for (const SDL_Event& e : c.events) Input::HandleEvent(e);
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(AppLifecycle::isPaused(), c.pausedAfter) << c.name;
  }
}

}  // namespace
