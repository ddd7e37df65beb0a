#pragma once
#include <SDL_gamecontroller.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/ButtonState.h"

namespace engine {

enum class ControllerType { keyboard, mouse, joystick, custom };

// What kind of pad this is, as SDL recognises it.
enum class ControllerHardware {
  unknown, xbox360, xboxOne, ps3, ps4, ps5, switchPro, switchJoyConLeft, switchJoyConRight,
  switchJoyConPair, amazonLuna, googleStadia, nvidiaShield, virtualPad
};
const char* HardwareName(ControllerHardware hardware);
ControllerHardware HardwareFromSdl(SDL_GameControllerType type);

// A pad's elements in SDL's standard layout (a = south, b = east, x = west, y = north). The first
// ones have SDL_GameControllerButton's values; the triggers also act as buttons past half travel.
enum class GamepadButton {
  a, b, x, y, back, guide, start, leftStick, rightStick, leftShoulder, rightShoulder,
  dpadUp, dpadDown, dpadLeft, dpadRight, misc1, paddle1, paddle2, paddle3, paddle4, touchpad,
  leftTrigger, rightTrigger,
  count,
  none = count
};
constexpr int GAMEPAD_BUTTON_COUNT = static_cast<int>(GamepadButton::count);
// A button's stable name as the enumerator reads ("a", "dpadUp", "leftTrigger"), for files;
// GamepadButton::none for a name that is no button.
const char* GamepadButtonName(GamepadButton button);
GamepadButton GamepadButtonFromName(std::string_view name);

// Axes with SDL_GameControllerAxis's values. Sticks run -1..1 with y down, as SDL reports them;
// triggers 0..1.
enum class GamepadAxis { leftX, leftY, rightX, rightY, leftTrigger, rightTrigger, count, none = count };
constexpr int GAMEPAD_AXIS_COUNT = static_cast<int>(GamepadAxis::count);

// One input device: the keyboard, the mouse (touches count as the mouse), an SDL game
// controller, or an injected device whose state arrives as SDL controller events addressed to
// its id (tests, replays, devices the game feeds itself). Held by shared pointer: a controller
// that is unplugged stays valid for whoever kept it, with isConnected() false.
class Controller {
 public:
  static constexpr int KEYBOARD_ID = -1;
  static constexpr int MOUSE_ID = -2;
  static constexpr int MOTOR_COUNT = 2;  // 0: low-frequency (left), 1: high-frequency (right)
  static constexpr float TRIGGER_BUTTON_THRESHOLD = 0.5f;

  ~Controller() = default;
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // SDL's joystick instance id for pads; negative for the keyboard, the mouse and injected devices.
  int id() const { return _id; }
  ControllerType type() const { return _type; }
  const std::string& name() const { return _name; }
  // Identifies the model: for SDL pads its GUID in 8-4-4-4-12 form; empty for keyboard and mouse.
  const std::string& hardwareTypeGuid() const { return _hardwareTypeGuid; }
  ControllerHardware hardwareType() const { return _hardware; }
  bool isConnected() const { return _connected; }
  bool isInjected() const { return _injected; }

  // Pad elements (false / 0 for the keyboard and the mouse).
  bool GetButton(GamepadButton b) const { return State(b).held; }
  bool GetButtonDown(GamepadButton b) const { return State(b).down; }
  bool GetButtonUp(GamepadButton b) const { return State(b).up; }
  const ButtonState& State(GamepadButton b) const;
  float GetAxis(GamepadAxis a) const;
  // A stick component with a radial dead zone over the stick it belongs to (1-D for triggers).
  float GetStickAxis(GamepadAxis a, float deadZone) const;

  // Any of the device's buttons (keys for the keyboard, buttons for the mouse).
  bool GetAnyButton() const;
  bool GetAnyButtonDown() const;
  bool GetAnyButtonUp() const;
  bool GetAnyButtonChanged() const;

  // Rumble. Levels 0..1; duration in seconds of unscaled time, 0 for until stopped.
  // A no-op (returning false) on devices without motors.
  bool supportsVibration() const { return _canVibrate; }
  int vibrationMotorCount() const { return _canVibrate ? MOTOR_COUNT : 0; }
  bool SetVibration(int motorIndex, float level, float duration = 0);
  bool SetVibrationBothMotors(float level, float duration = 0);
  void StopVibration();
  float GetVibration(int motorIndex) const;

  // For injected devices: sends the SDL event a real pad would (through Input::HandleEvent).
  void InjectButton(GamepadButton b, bool pressed) const;
  void InjectAxis(GamepadAxis a, float value) const;

 private:
  friend class InputMap;
  Controller(int id, ControllerType type, std::string name);

  void NewFrame(double now);
  void ClearState();
  // Applies an SDL controller event addressed to this device; returns whether it showed activity.
  bool ApplyButton(int sdlButton, bool pressed);
  bool ApplyAxis(int sdlAxis, Sint16 value);
  void SetMotor(int motorIndex, float level, float duration, double now);
  void SendRumble(double now);
  void Close();

  int _id;
  ControllerType _type;
  std::string _name;
  std::string _hardwareTypeGuid;
  ControllerHardware _hardware = ControllerHardware::unknown;
  bool _connected = true;
  bool _injected = false;
  bool _canVibrate = false;
  SDL_GameController* _pad = nullptr;
  ButtonState _buttons[GAMEPAD_BUTTON_COUNT] = {};
  float _axes[GAMEPAD_AXIS_COUNT] = {};
  float _motorLevel[MOTOR_COUNT] = {};
  double _motorEnd[MOTOR_COUNT] = {};  // unscaled time; infinity while until-stopped
  double _rumbleSentAt = 0;
  double _rumbleSentUntil = 0;
  std::uint64_t _activityStamp = 0;  // when it last showed input; the highest is the last active
};

using ControllerPtr = std::shared_ptr<Controller>;

}  // namespace engine
