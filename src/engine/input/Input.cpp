/*
 * Sorts SDL events by type into static key, mouse, touch and text state, and hands window and
 * application events to AppLifecycle and the remaining types to InputMap. NewFrame ages that state
 * before new events arrive: it clears the one-frame flags, the wheel and the text, and moves
 * touches on to their next phase. The queries only read the result. Losing focus or going to the
 * background cancels touches and releases mouse buttons before AppLifecycle hears of it.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/InputMap.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {

constexpr ButtonState NO_BUTTON{};

// A touch that is no longer live stays listed until the next NewFrame, so its last phase can be
// read.
bool IsLive(const Touch& t) { return t.phase != TouchPhase::ended && t.phase != TouchPhase::canceled; }

}  // namespace

// The static's initialiser runs once, so ClearState is subscribed a single time however often this
// is called. NewFrame and HandleEvent both call it, so either may come first.
void Input::EnsureHooked() {
  static const bool hooked = (Engine::onReset.Subscribe([] { ClearState(); }), true);
  (void)hooked;
}

void Input::NewFrame() {
  EnsureHooked();
  for (ButtonState& k : _keys) k.NewFrame();
  for (ButtonState& b : _mouse) b.NewFrame();
  _mouseScrollDelta = {};
  _inputString.clear();
  // Must come before the loop below, or touches that the loop turns to ended would be erased
  // unseen. A tap shows began in frame 1, survives this erase in frame 2 and becomes ended, and is
  // erased in frame 3.
  std::erase_if(_touches, [](const TouchRecord& r) { return !IsLive(r.touch); });
  for (TouchRecord& r : _touches) {
    r.touch.phase = r.endNextFrame ? TouchPhase::ended : TouchPhase::stationary;
    r.endNextFrame = false;
    r.touch.deltaPosition = {};
    // Motion during the coming frame is measured from here.
    r.frameStartPosition = r.touch.position;
  }
  InputMap::NewFrame();
}

// The mouse position is kept, since the pointer does not move on a reset.
void Input::ClearState() {
  for (ButtonState& k : _keys) k = ButtonState{};
  for (ButtonState& b : _mouse) b = ButtonState{};
  _mouseScrollDelta = {};
  _touches.clear();
  _inputString.clear();
  InputMap::ResetState();
  AppLifecycle::ResetState();
}

void Input::Shutdown() { InputMap::Shutdown(); }

// SDL numbers the middle button before the right one, while here right is 1 and middle is 2, so
// the values cannot simply be shifted. Null means a button that is not tracked.
ButtonState* Input::MouseButtonFor(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return &_mouse[0];
    case SDL_BUTTON_RIGHT: return &_mouse[1];
    case SDL_BUTTON_MIDDLE: return &_mouse[2];
    case SDL_BUTTON_X1: return &_mouse[3];
    case SDL_BUTTON_X2: return &_mouse[4];
    default: return nullptr;
  }
}

// A finger lifted in the frame it went down counts as finished although its phase is still began.
// A second tap by it in that frame therefore gets a record of its own.
Input::TouchRecord* Input::FindLiveTouch(SDL_TouchID device, SDL_FingerID finger) {
  for (TouchRecord& r : _touches)
    if (r.device == device && r.finger == finger && IsLive(r.touch) && !r.endNextFrame) return &r;
  return nullptr;
}

// Gives the lowest number not in the list: with 0 and 2 taken, 1. Ended touches still listed keep
// theirs, so an id never names two touches at once.
int Input::FreeFingerId() {
  for (int id = 0;; ++id)
    if (std::none_of(_touches.begin(), _touches.end(), [id](const TouchRecord& r) { return r.touch.fingerId == id; }))
      return id;
}

void Input::HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
  // Synthetic events (tests, replays) name no real device and count as a touch screen; SDL can
  // only be asked about devices while its video part runs.
  if (!acceptIndirectTouches && SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_TouchDeviceType kind = SDL_GetTouchDeviceType(f.touchId);
    if (kind == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || kind == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) return;
  }
  Vector2 position = Screen::FromNormalized(f.x, f.y);
  TouchRecord* r = FindLiveTouch(f.touchId, f.fingerId);
  // A repeated down for a finger already tracked adds nothing and is handled as movement below.
  if (type == SDL_FINGERDOWN && !r) {
    TouchRecord added;
    added.device = f.touchId;
    added.finger = f.fingerId;
    added.touch.fingerId = FreeFingerId();
    added.touch.position = added.frameStartPosition = position;
    added.touch.phase = TouchPhase::began;
    added.touch.pressure = f.pressure;
    _touches.push_back(added);
    InputMap::NoteActivity(InputMap::mouse());
    return;
  }
  // Motion or a lift without a live record is dropped, as happens after a cancel.
  if (!r) return;
  r->touch.position = position;
  r->touch.pressure = f.pressure;
  bool began = r->touch.phase == TouchPhase::began;
  // Taken from the frame's start rather than the last event, so several motions add up: from x 10,
  // events at 14 and 19 leave a delta of 9.
  r->touch.deltaPosition = began ? Vector2{} : position - r->frameStartPosition;
  if (type == SDL_FINGERUP) {
    if (began) r->endNextFrame = true;  // keep "began" visible for this frame
    else r->touch.phase = TouchPhase::ended;
  } else if (!began) {
    r->touch.phase = TouchPhase::moved;
  }
}

// Canceled touches are no longer live, so later events from those fingers find no record. Release
// reports an up only for buttons that were held.
void Input::CancelTouchesAndButtons() {
  for (TouchRecord& r : _touches)
    if (IsLive(r.touch)) {
      r.touch.phase = TouchPhase::canceled;
      r.endNextFrame = false;
    }
  for (ButtonState& b : _mouse) b.Release();
}

void Input::HandleEvent(const SDL_Event& e) {
  EnsureHooked();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode key = KeyCodeFromSdl(e.key.keysym.sym);
      // Keys without a mapping stop here, before the value is used as an index.
      if (key == KeyCode::none) break;
      ButtonState& s = _keys[static_cast<int>(key)];
      if (e.type == SDL_KEYDOWN) {
        if (e.key.repeat) break;
        s.Press();
        InputMap::NoteActivity(InputMap::keyboard());
      } else {
        s.Release();
      }
      break;
    }
    case SDL_TEXTINPUT:
      _inputString += e.text.text;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID && !simulateMouseWithTouches) break;
      _mousePosition = Screen::FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // An event without relative movement updates the position but does not make the mouse the
      // active device.
      if (e.motion.xrel != 0 || e.motion.yrel != 0) InputMap::NoteActivity(InputMap::mouse());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID && !simulateMouseWithTouches) break;
      _mousePosition = Screen::FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      ButtonState* b = MouseButtonFor(e.button.button);
      // The position has already been taken from the event, even when the button itself is not
      // tracked.
      if (!b) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        b->Press();
        InputMap::NoteActivity(InputMap::mouse());
      } else {
        b->Release();
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      // Wheel events made from touches are dropped whatever simulateMouseWithTouches says.
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // Adds up all wheel events of the frame. Flipped devices report reversed values, so -1
      // counts as +1.
      _mouseScrollDelta += Vector2{e.wheel.preciseX, e.wheel.preciseY} * sign;
      InputMap::NoteActivity(InputMap::mouse());
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(e.tfinger, e.type);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          // When the id matches no window, as with a made-up event, the size comes from the event
          // itself.
          if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) Screen::UpdateFromWindow(w);
          else Screen::SetSize(e.window.data1, e.window.data2);
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) Screen::UpdateFromWindow(w);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          // Fingers and buttons lifted while we were away never report it.
          CancelTouchesAndButtons();
          break;
        default:
          break;
      }
      AppLifecycle::HandleEvent(e);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      CancelTouchesAndButtons();
      AppLifecycle::HandleEvent(e);
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      AppLifecycle::HandleEvent(e);
      break;
    default:
      InputMap::HandleEvent(e);
      break;
  }
}

bool Input::GetMouseButton(int button) { return button >= 0 && button < MOUSE_BUTTON_COUNT && _mouse[button].held; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < MOUSE_BUTTON_COUNT && _mouse[button].down; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < MOUSE_BUTTON_COUNT && _mouse[button].up; }

// index is a place in the list, not a fingerId, and places shift when earlier touches are dropped.
// A bad index logs an error and returns a default Touch.
Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) {
    LogError("Touch index out of range");
    return Touch{};
  }
  return _touches[static_cast<size_t>(index)].touch;
}

std::vector<Touch> Input::touches() {
  std::vector<Touch> out;
  out.reserve(_touches.size());
  for (const TouchRecord& r : _touches) out.push_back(r.touch);
  return out;
}

// Returns a reference into the live array, so a kept one changes with later events and frames.
const ButtonState& Input::KeyState(KeyCode key) {
  int i = static_cast<int>(key);
  if (i <= 0 || i >= KEY_CODE_COUNT) return NO_BUTTON;
  return _keys[i];
}

bool Input::GetKey(KeyCode key) { return KeyState(key).held; }
bool Input::GetKeyDown(KeyCode key) { return KeyState(key).down; }
bool Input::GetKeyUp(KeyCode key) { return KeyState(key).up; }

// Covers keys and mouse buttons only; controller buttons are not looked at.
bool Input::anyKey() {
  return std::any_of(std::begin(_keys), std::end(_keys), [](const ButtonState& s) { return s.held; }) ||
         std::any_of(std::begin(_mouse), std::end(_mouse), [](const ButtonState& s) { return s.held; });
}

bool Input::anyKeyDown() {
  return std::any_of(std::begin(_keys), std::end(_keys), [](const ButtonState& s) { return s.down; }) ||
         std::any_of(std::begin(_mouse), std::end(_mouse), [](const ButtonState& s) { return s.down; });
}

}  // namespace engine
