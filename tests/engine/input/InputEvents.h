/*
 * Builds synthetic SDL events and feeds them to the engine one frame at a time, so input tests
 * need no real device or window. Each builder zeroes an event and fills in the fields for its
 * kind. The fixture puts the shared screen, touch and focus settings into a known state, and its
 * frame helpers call Input::NewFrame before the events, so presses and releases belong to the
 * frame under test.
 */
#pragma once
#include <SDL.h>

#include <initializer_list>

#include "engine/core/Engine.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"
#include "support/EngineTest.h"

// SDL events as a device would send them, and a fixture that runs frames in the application's order.
namespace input_events {

// Goes through SdlFromKeyCode, so it can only send the one SDL key that a KeyCode maps back to.
// Pass repeat together with down for a keyboard's auto-repeat.
inline SDL_Event Key(engine::KeyCode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = engine::SdlFromKeyCode(key);
  return e;
}
inline SDL_Event KeyDown(engine::KeyCode key) { return Key(key, true); }
inline SDL_Event KeyUp(engine::KeyCode key) { return Key(key, false); }

inline SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  // A fixed nonzero motion, unrelated to the distance from the previous position.
  e.motion.xrel = 1;
  return e;
}
// Position is in window points with y down. Left out, it is the top-left corner, not the pointer's
// last place.
inline SDL_Event MouseButton(Uint8 button, bool down, int x = 0, int y = 0, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// Only the precise fields are set; the whole-number wheel.x and wheel.y stay 0.
inline SDL_Event Wheel(float x, float y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseX = x;
  e.wheel.preciseY = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}
// Finger positions are normalized over the window, y down, as SDL reports them.
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  // One touch id for all fingers, so they are told apart by fingerId alone.
  e.tfinger.touchId = 77;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  return e;
}
inline SDL_Event FingerDown(SDL_FingerID f, float x, float y) { return Finger(SDL_FINGERDOWN, f, x, y); }
inline SDL_Event FingerMove(SDL_FingerID f, float x, float y) { return Finger(SDL_FINGERMOTION, f, x, y); }
inline SDL_Event FingerUp(SDL_FingerID f, float x, float y) { return Finger(SDL_FINGERUP, f, x, y); }

inline SDL_Event Window(Uint8 event, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = 987654;  // no such window
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}
inline SDL_Event App(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

}  // namespace input_events

// Frames run as the application runs them: Input::NewFrame, the frame's events, Engine::Frame.
class InputFrameTest : public EngineTest {
 protected:
  // The base fixture goes first, then the settings. A 1000 by 500 screen keeps the sums easy: a
  // finger at (0.25, 0.5) is at pixel (250, 250).
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::ResetToDefaults();
    engine::Screen::SetSize(1000, 500);
    engine::Input::simulateMouseWithTouches = true;
    engine::AppLifecycle::pauseOnFocusLoss = true;
  }
  // These settings are static and outlive the fixture, so a test that changed them would otherwise
  // affect the next one.
  void TearDown() override {
    engine::Screen::ResetToDefaults();
    engine::Input::simulateMouseWithTouches = true;
    engine::AppLifecycle::pauseOnFocusLoss = true;
    EngineTest::TearDown();
  }
  // Starts a frame and applies its events; the frame's updates have not run yet.
  static void BeginFrame(std::initializer_list<SDL_Event> events = {}) {
    // Must come before the events: it ends the previous frame's down and up states, and would wipe
    // those of this frame if called later.
    engine::Input::NewFrame();
    for (const SDL_Event& e : events) engine::Input::HandleEvent(e);
  }
  // Use this when scripts or timers have to advance; tests that only query input can stop at
  // BeginFrame.
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    BeginFrame(events);
    engine::Engine::Frame(FRAME);
  }
};
