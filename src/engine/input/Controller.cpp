/*
 * Holds each input device's state and turns SDL controller events into button, axis and rumble
 * state. ApplyButton and ApplyAxis write the arrays that State and GetAxis read, while keyboard
 * and mouse queries go to Input instead. InjectButton and InjectAxis build SDL events and send
 * them through Input::HandleEvent, so injected input enters by the same door as a real pad's.
 * Rumble is kept here as a level and an end time per motor; NewFrame ends or renews it, so it has
 * to run every frame, before that frame's events.
 */
#include "engine/input/Controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Has static storage because State returns a reference to it when there is no real button to point
// at.
constexpr ButtonState NO_BUTTON{};
// SDL caps one rumble request at this many milliseconds; longer ones are renewed.
constexpr double MAX_RUMBLE_MS = 0xFFFF;

// The other component of the same stick; triggers have none and are measured alone.
GamepadAxis Partner(GamepadAxis a) {
  switch (a) {
    case GamepadAxis::leftX: return GamepadAxis::leftY;
    case GamepadAxis::leftY: return GamepadAxis::leftX;
    case GamepadAxis::rightX: return GamepadAxis::rightY;
    case GamepadAxis::rightY: return GamepadAxis::rightX;
    default: return GamepadAxis::none;
  }
}

bool IsPad(ControllerType t) { return t == ControllerType::joystick || t == ControllerType::custom; }

// Maps 0..1 onto SDL's full 16-bit range: 0.5 gives 32767.5, which rounds to 32768.
Uint16 MotorValue(float level) { return static_cast<Uint16>(std::lround(std::clamp(level, 0.0f, 1.0f) * 65535.0f)); }

}  // namespace

namespace {
// Indexed by GamepadButton's value, so the order must follow the enum; "none" sits last, at index
// GAMEPAD_BUTTON_COUNT.
constexpr const char* BUTTON_NAMES[] = {"a", "b", "x", "y", "back", "guide", "start", "leftStick", "rightStick",
                                        "leftShoulder", "rightShoulder", "dpadUp", "dpadDown", "dpadLeft",
                                        "dpadRight", "misc1", "paddle1", "paddle2", "paddle3", "paddle4",
                                        "touchpad", "leftTrigger", "rightTrigger", "none"};
// The array takes its size from its initialisers, so a name forgotten for a new button fails here;
// two names swapped would not.
static_assert(sizeof BUTTON_NAMES / sizeof BUTTON_NAMES[0] == GAMEPAD_BUTTON_COUNT + 1);
}  // namespace

const char* GamepadButtonName(GamepadButton button) {
  int b = static_cast<int>(button);
  return b >= 0 && b < GAMEPAD_BUTTON_COUNT ? BUTTON_NAMES[b] : BUTTON_NAMES[GAMEPAD_BUTTON_COUNT];
}

// The match is exact and case-sensitive. The loop stops before the last entry, so "none" and
// unknown names both end at the final return.
GamepadButton GamepadButtonFromName(std::string_view name) {
  for (int b = 0; b < GAMEPAD_BUTTON_COUNT; ++b)
    if (name == BUTTON_NAMES[b]) return static_cast<GamepadButton>(b);
  return GamepadButton::none;
}

const char* HardwareName(ControllerHardware hardware) {
  switch (hardware) {
    case ControllerHardware::xbox360: return "Xbox 360";
    case ControllerHardware::xboxOne: return "Xbox One";
    case ControllerHardware::ps3: return "PS3";
    case ControllerHardware::ps4: return "PS4";
    case ControllerHardware::ps5: return "PS5";
    case ControllerHardware::switchPro: return "Switch Pro";
    case ControllerHardware::switchJoyConLeft: return "Joy-Con (L)";
    case ControllerHardware::switchJoyConRight: return "Joy-Con (R)";
    case ControllerHardware::switchJoyConPair: return "Joy-Con pair";
    case ControllerHardware::amazonLuna: return "Amazon Luna";
    case ControllerHardware::googleStadia: return "Google Stadia";
    case ControllerHardware::nvidiaShield: return "NVIDIA Shield";
    case ControllerHardware::virtualPad: return "Virtual";
    default: return "Unknown";
  }
}

// Types without a case of their own, including any that SDL adds, become unknown.
ControllerHardware HardwareFromSdl(SDL_GameControllerType type) {
  switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360: return ControllerHardware::xbox360;
    case SDL_CONTROLLER_TYPE_XBOXONE: return ControllerHardware::xboxOne;
    case SDL_CONTROLLER_TYPE_PS3: return ControllerHardware::ps3;
    case SDL_CONTROLLER_TYPE_PS4: return ControllerHardware::ps4;
    case SDL_CONTROLLER_TYPE_PS5: return ControllerHardware::ps5;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return ControllerHardware::switchPro;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT: return ControllerHardware::switchJoyConLeft;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT: return ControllerHardware::switchJoyConRight;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return ControllerHardware::switchJoyConPair;
    case SDL_CONTROLLER_TYPE_AMAZON_LUNA: return ControllerHardware::amazonLuna;
    case SDL_CONTROLLER_TYPE_GOOGLE_STADIA: return ControllerHardware::googleStadia;
    case SDL_CONTROLLER_TYPE_NVIDIA_SHIELD: return ControllerHardware::nvidiaShield;
    case SDL_CONTROLLER_TYPE_VIRTUAL: return ControllerHardware::virtualPad;
    default: return ControllerHardware::unknown;
  }
}

// The device starts connected but with no pad handle and no motors, so SetVibration returns false
// until _canVibrate is set.
Controller::Controller(int id, ControllerType type, std::string name) : _id(id), _type(type), _name(std::move(name)) {}

// The range check also covers GamepadButton::none, whose value is one past the last button.
const ButtonState& Controller::State(GamepadButton b) const {
  int i = static_cast<int>(b);
  if (!IsPad(_type) || i < 0 || i >= GAMEPAD_BUTTON_COUNT) return NO_BUTTON;
  return _buttons[i];
}

float Controller::GetAxis(GamepadAxis a) const {
  int i = static_cast<int>(a);
  if (!IsPad(_type) || i < 0 || i >= GAMEPAD_AXIS_COUNT) return 0;
  return _axes[i];
}

// The dead zone is tested against the whole stick's length, so a small component survives a strong
// push: 0.1 beside 0.5 has length 0.51 and passes a zone of 0.2 as 0.1. Values are not rescaled,
// so the output jumps from 0 straight to the raw value at the zone's edge.
float Controller::GetStickAxis(GamepadAxis a, float deadZone) const {
  float v = GetAxis(a);
  GamepadAxis partner = Partner(a);
  float length = partner == GamepadAxis::none ? std::fabs(v) : std::hypot(v, GetAxis(partner));
  return length < deadZone ? 0.0f : v;
}

bool Controller::GetAnyButton() const {
  switch (_type) {
    case ControllerType::keyboard:
      // Starts at 1 because KeyState answers index 0 with an idle button.
      for (int k = 1; k < KEY_CODE_COUNT; ++k)
        if (Input::KeyState(static_cast<KeyCode>(k)).held) return true;
      return false;
    case ControllerType::mouse:
      for (int b = 0; b < Input::MOUSE_BUTTON_COUNT; ++b)
        if (Input::GetMouseButton(b)) return true;
      return false;
    default:
      return std::any_of(std::begin(_buttons), std::end(_buttons), [](const ButtonState& s) { return s.held; });
  }
}

bool Controller::GetAnyButtonDown() const {
  switch (_type) {
    case ControllerType::keyboard:
      for (int k = 1; k < KEY_CODE_COUNT; ++k)
        if (Input::KeyState(static_cast<KeyCode>(k)).down) return true;
      return false;
    case ControllerType::mouse:
      for (int b = 0; b < Input::MOUSE_BUTTON_COUNT; ++b)
        if (Input::GetMouseButtonDown(b)) return true;
      return false;
    default:
      return std::any_of(std::begin(_buttons), std::end(_buttons), [](const ButtonState& s) { return s.down; });
  }
}

bool Controller::GetAnyButtonUp() const {
  switch (_type) {
    case ControllerType::keyboard:
      for (int k = 1; k < KEY_CODE_COUNT; ++k)
        if (Input::KeyState(static_cast<KeyCode>(k)).up) return true;
      return false;
    case ControllerType::mouse:
      for (int b = 0; b < Input::MOUSE_BUTTON_COUNT; ++b)
        if (Input::GetMouseButtonUp(b)) return true;
      return false;
    default:
      return std::any_of(std::begin(_buttons), std::end(_buttons), [](const ButtonState& s) { return s.up; });
  }
}

// Catches a tap within one frame too, where held is false both before and after.
bool Controller::GetAnyButtonChanged() const { return GetAnyButtonDown() || GetAnyButtonUp(); }

// SDL takes both motors in one call, so changing one resends the other at its current level.
bool Controller::SetVibration(int motorIndex, float level, float duration) {
  if (!_canVibrate || !_connected || motorIndex < 0 || motorIndex >= MOTOR_COUNT) return false;
  double now = Time::unscaledTimeAsDouble;
  SetMotor(motorIndex, level, duration, now);
  SendRumble(now);
  return true;
}

bool Controller::SetVibrationBothMotors(float level, float duration) {
  if (!_canVibrate || !_connected) return false;
  double now = Time::unscaledTimeAsDouble;
  for (int m = 0; m < MOTOR_COUNT; ++m) SetMotor(m, level, duration, now);
  SendRumble(now);
  return true;
}

// Stores the request without sending it, so both motors can be set before one SendRumble. A
// duration of 0 or less with a positive level lasts until stopped, stored as an infinite end time.
void Controller::SetMotor(int motorIndex, float level, float duration, double now) {
  level = std::clamp(level, 0.0f, 1.0f);
  _motorLevel[motorIndex] = level;
  _motorEnd[motorIndex] = level <= 0 ? now
                          : duration > 0 ? now + duration
                                         : std::numeric_limits<double>::infinity();
}

void Controller::StopVibration() {
  if (!_canVibrate) return;
  // Read before the levels are cleared, so that a pad that was already still gets no needless SDL
  // call.
  bool wasOn = _motorLevel[0] > 0 || _motorLevel[1] > 0;
  for (int m = 0; m < MOTOR_COUNT; ++m) {
    _motorLevel[m] = 0;
    _motorEnd[m] = 0;
  }
  if (wasOn && _connected) SendRumble(Time::unscaledTimeAsDouble);
}

// The level asked for, after clamping; a timed rumble reads 0 only once NewFrame has passed its
// end.
float Controller::GetVibration(int motorIndex) const {
  if (motorIndex < 0 || motorIndex >= MOTOR_COUNT) return 0;
  return _motorLevel[motorIndex];
}

// Sends both levels for as long as the longer motor needs, and NewFrame cuts the shorter one. With
// the left at 0.2 s and the right at 1 s, 1000 ms are sent; the first frame at or after 0.2 s
// zeroes the left and resends the right for the rest.
void Controller::SendRumble(double now) {
  double remaining = 0;
  for (int m = 0; m < MOTOR_COUNT; ++m)
    if (_motorLevel[m] > 0) remaining = std::max(remaining, (_motorEnd[m] - now) * 1000.0);
  // Rounding up keeps a fraction of a millisecond from becoming 0. The clamp comes before the cast
  // because an infinite time cannot be converted to an integer; it becomes 65535 ms, renewed after
  // 65.535 s.
  Uint32 ms = static_cast<Uint32>(std::clamp(std::ceil(remaining), 0.0, MAX_RUMBLE_MS));
  _rumbleSentAt = now;
  _rumbleSentUntil = now + ms / 1000.0;
  if (_pad) SDL_GameControllerRumble(_pad, MotorValue(_motorLevel[0]), MotorValue(_motorLevel[1]), ms);
}

// now must be on the same clock as Time::unscaledTimeAsDouble, which set the end times it is
// compared with.
void Controller::NewFrame(double now) {
  for (ButtonState& b : _buttons) b.NewFrame();
  if (!_canVibrate || !_connected) return;
  bool changed = false, on = false;
  for (int m = 0; m < MOTOR_COUNT; ++m) {
    if (_motorLevel[m] > 0 && _motorEnd[m] <= now) {
      _motorLevel[m] = 0;
      changed = true;
    }
    // Tested after expired motors are zeroed, so a finished motor alone cannot trigger a renewal.
    on = on || _motorLevel[m] > 0;
  }
  // A long request runs out inside SDL before ours does: renew it.
  if (changed || (on && now >= _rumbleSentUntil)) SendRumble(now);
}

// Assigning fresh states also drops this frame's downs and ups, so no release is reported for
// buttons that were held.
void Controller::ClearState() {
  for (ButtonState& b : _buttons) b = ButtonState{};
  std::fill(std::begin(_axes), std::end(_axes), 0.0f);
  StopVibration();
}

// A release is applied but returns false: letting go does not count as activity. Triggers are
// outside SDL's button range and arrive through ApplyAxis.
bool Controller::ApplyButton(int sdlButton, bool pressed) {
  if (sdlButton < 0 || sdlButton >= SDL_CONTROLLER_BUTTON_MAX) return false;
  if (pressed) _buttons[sdlButton].Press();
  else _buttons[sdlButton].Release();
  return pressed;
}

bool Controller::ApplyAxis(int sdlAxis, Sint16 value) {
  constexpr float ACTIVITY_THRESHOLD = 0.3f;  // above stick drift, below a deliberate push
  if (sdlAxis < 0 || sdlAxis >= GAMEPAD_AXIS_COUNT) return false;
  // Sint16 reaches further down than up: -32768 / 32767 is just below -1, hence the clamp.
  float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
  _axes[sdlAxis] = v;
  int trigger = sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT    ? static_cast<int>(GamepadButton::leftTrigger)
                : sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? static_cast<int>(GamepadButton::rightTrigger)
                                                              : -1;
  if (trigger >= 0) {
    // Half travel falls between 16383, which releases, and 16384, which presses. Press and Release
    // ignore repeats, so a stream of axis events yields one down and one up.
    if (v >= TRIGGER_BUTTON_THRESHOLD) _buttons[trigger].Press();
    else _buttons[trigger].Release();
  }
  return std::fabs(v) >= ACTIVITY_THRESHOLD;
}

// The motors are stopped while the handle is still open, since SDL cannot use it after closing.
// Clearing _pad keeps a second call from closing it twice.
void Controller::Close() {
  if (_pad) {
    if (_motorLevel[0] > 0 || _motorLevel[1] > 0) SDL_GameControllerRumble(_pad, 0, 0, 0);
    SDL_GameControllerClose(_pad);
  }
  _pad = nullptr;
  _connected = false;
  for (int m = 0; m < MOTOR_COUNT; ++m) _motorLevel[m] = 0;
}

void Controller::InjectButton(GamepadButton b, bool pressed) const {
  // SDL has no button events for triggers, and ApplyButton would reject their values, so they are
  // sent as full or zero axis travel.
  if (b == GamepadButton::leftTrigger || b == GamepadButton::rightTrigger) {
    InjectAxis(b == GamepadButton::leftTrigger ? GamepadAxis::leftTrigger : GamepadAxis::rightTrigger, pressed ? 1.0f : 0.0f);
    return;
  }
  SDL_Event e{};
  e.type = pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = _id;
  e.cbutton.button = static_cast<Uint8>(b);
  e.cbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  Input::HandleEvent(e);
}

void Controller::InjectAxis(GamepadAxis a, float value) const {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = _id;
  e.caxis.axis = static_cast<Uint8>(a);
  // Scaled by 32767 so that ApplyAxis, dividing by the same number, gets 1.0 back as exactly 1.0.
  // The clamp keeps values beyond the range from wrapping in Sint16.
  e.caxis.value = static_cast<Sint16>(std::clamp(std::lround(value * 32767.0f), -32768L, 32767L));
  Input::HandleEvent(e);
}

}  // namespace engine
