#pragma once
#include <SDL_events.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/ButtonState.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// Pointer, touch and key state, frame by frame. The application calls, once per frame and in
// this order: NewFrame(), HandleEvent(e) for every pending SDL event, then Engine::Frame(dt).
// A press (or release) is then seen by exactly one frame's updates; a press and release that
// arrive in the same frame are both reported in it (down and up both true, held false).
// Positions are screen pixels, origin bottom-left, y up (see Screen).
// Controllers and named actions live in InputMap; this class feeds it the same events.
class Input {
 public:
  static constexpr int MOUSE_POINTER_ID = -1;  // the mouse's id beside the touches' 0, 1, ...
  static constexpr int MOUSE_BUTTON_COUNT = 5;  // 0 left, 1 right, 2 middle, 3 and 4 the side buttons

  // Turns this frame's downs and ups into held and nothing, drops touches that ended, and
  // advances controllers (InputMap::NewFrame). Call before pumping the frame's events.
  static void NewFrame();
  // Applies one SDL event: mouse, touch, keys, text, window size and focus, application
  // background/foreground, and (through InputMap) game controllers.
  static void HandleEvent(const SDL_Event& e);
  // Forgets every pressed key, button and touch (and resets InputMap and AppLifecycle);
  // runs on Engine::onReset.
  static void ClearState();
  // Closes the game controllers SDL opened for us; call before SDL_Quit.
  static void Shutdown();

  // Mouse.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition() { return _mousePosition; }
  static Vector2 mouseScrollDelta() { return _mouseScrollDelta; }  // this frame's wheel, y up

  // Touches, in the order the fingers went down. A finger that lifts shows once more with the
  // phase ended (or canceled when the app lost focus) and is gone the frame after. A finger that
  // goes down and lifts within one frame shows began in that frame and ended in the next.
  static int touchCount() { return static_cast<int>(_touches.size()); }
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();

  // Keys. Auto-repeat does not count as presses.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static const ButtonState& KeyState(KeyCode key);
  // Any key or mouse button held / pressed this frame.
  static bool anyKey();
  static bool anyKeyDown();
  // Text typed this frame (UTF-8).
  static const std::string& inputString() { return _inputString; }

  // Whether mouse events that SDL makes up from the first touch count as the mouse.
  static inline bool simulateMouseWithTouches = true;
  // Whether fingers on indirect surfaces (touchpads) count as touches; they have no screen position.
  static inline bool acceptIndirectTouches = false;

 private:
  friend class InputMap;
  struct TouchRecord {
    Touch touch;
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    Vector2 frameStartPosition;
    bool endNextFrame = false;  // lifted in the frame it went down
  };
  static void EnsureHooked();
  static void HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type);
  static void CancelTouchesAndButtons();
  static TouchRecord* FindLiveTouch(SDL_TouchID device, SDL_FingerID finger);
  static int FreeFingerId();
  static ButtonState* MouseButtonFor(Uint8 sdlButton);

  static inline ButtonState _keys[KEY_CODE_COUNT] = {};
  static inline ButtonState _mouse[MOUSE_BUTTON_COUNT] = {};
  static inline Vector2 _mousePosition;
  static inline Vector2 _mouseScrollDelta;
  static inline std::vector<TouchRecord> _touches;
  static inline std::string _inputString;
};

}  // namespace engine
