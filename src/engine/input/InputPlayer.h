#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Controller.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Where a named button action reads from: pad buttons of every connected pad, and keys.
struct ButtonBinding {
  std::vector<GamepadButton> buttons;
  std::vector<KeyCode> keys;
};

// Where a named axis action reads from. The action's value is the strongest of its sources:
// a stick (radial dead zone, optionally inverted), a pair of pad buttons, pairs of keys.
struct AxisBinding {
  GamepadAxis stick = GamepadAxis::none;
  bool invertStick = false;
  GamepadButton positiveButton = GamepadButton::none;
  GamepadButton negativeButton = GamepadButton::none;
  std::vector<KeyCode> positiveKeys;
  std::vector<KeyCode> negativeKeys;
  // Further pad buttons beside the pair (an axis made of remappable button actions).
  std::vector<GamepadButton> positiveButtons;
  std::vector<GamepadButton> negativeButtons;
};

// A player of the input map: named axes and buttons over every pad and the keyboard.
// Default map (UseDefaultMap):
//   axes   "X": left stick x, d-pad left/right, arrows left/right and A/D
//          "Y": left stick y with up positive, d-pad up/down, arrows up/down and W/S
//   buttons "A" (south): Return, Space, keypad Enter   "B" (east): Backspace
//           "X" (west), "Y" (north)    "Start": P      "Back" and "Select": Tab
//           "LB": Q   "RB": E   "LT", "RT" (triggers past half travel)   "LS", "RS" (stick clicks)
// Button and axis names are separate: button "X" is the west face button, axis "X" the stick.
// The game's remappable actions, over the same sources:
//   "AimUp", "AimDown", "AimLeft", "AimRight": d-pad and arrows/WASD; axes "AimX", "AimY" add the
//   left stick.   "Shoot" and "Confirm": as "A".   "Pause": Start, Escape, P.
//   "MenuBack": pad B, Escape, Backspace.   "PagePrevious", "PageNext": d-pad and arrows/A/D left and
//   right; axis "PageTurn" adds the left stick.
// Escape is in no generic name: menus read it through "MenuBack" and "Pause", so that one press
// clicks a back button once.
class InputPlayer {
 public:
  static constexpr float DEFAULT_STICK_DEAD_ZONE = 0.15f;

  explicit InputPlayer(int id);

  int id() const { return _id; }

  // -1..1; no smoothing, so GetAxisRaw is the same value.
  float GetAxis(std::string_view action) const;
  float GetAxisRaw(std::string_view action) const { return GetAxis(action); }
  // +1 or -1 when a key or pad button of that side of the axis went down this frame (a tap that
  // also came up within the frame reads nothing held), 0 otherwise; sticks are not counted.
  float GetAxisPressed(std::string_view action) const;
  // Over all sources of the action: held, went down this frame (none was held at the frame's
  // start), went up this frame (none is held now). Down and up can both be true in one frame.
  bool GetButton(std::string_view action) const;
  bool GetButtonDown(std::string_view action) const;
  bool GetButtonUp(std::string_view action) const;
  // Takes this frame's press of the action: GetButtonDown reads false for it until the next frame
  // (a back press that closed a screen is not also the press of the screen that shows next).
  void Consume(std::string_view action);
  // Any button of any pad or any key.
  bool GetAnyButton() const;
  bool GetAnyButtonDown() const;
  bool GetAnyButtonUp() const;

  bool HasButton(std::string_view action) const { return _buttons.find(action) != _buttons.end(); }
  bool HasAxis(std::string_view action) const { return _axes.find(action) != _axes.end(); }
  void DefineButton(const std::string& action, ButtonBinding binding) { _buttons[action] = std::move(binding); }
  void DefineAxis(const std::string& action, AxisBinding binding) { _axes[action] = std::move(binding); }
  void UseDefaultMap();
  const ButtonBinding* FindButton(std::string_view action) const;  // nullptr when undefined
  // An axis whose ends read the current sources of two button actions, plus a stick.
  void DefineActionAxis(const std::string& axis, GamepadAxis stick, bool invertStick, std::string_view positive,
                        std::string_view negative);

  float stickDeadZone = DEFAULT_STICK_DEAD_ZONE;
  // While true every action and "any button" reads as untouched: a screen that is waiting for
  // the next key or button to bind takes that press for itself.
  bool suspended = false;

  // Every connected pad belongs to this player.
  int joystickCount() const;
  std::vector<ControllerPtr> joysticks() const;
  ControllerPtr lastActiveController() const;
  // Rumble on the last active controller; a no-op when it cannot rumble (keyboard, mouse, ...).
  bool SetVibration(int motorIndex, float level, float duration = 0) const;
  bool SetVibrationBothMotors(float level, float duration = 0) const;
  void StopVibration() const;

 private:
  struct Sum {
    bool held = false, down = false, up = false, heldAtStart = false;
  };
  Sum Evaluate(std::string_view action) const;
  void WarnUnknown(std::string_view action) const;

  int _id;
  std::map<std::string, ButtonBinding, std::less<>> _buttons;
  std::map<std::string, AxisBinding, std::less<>> _axes;
  mutable std::set<std::string, std::less<>> _warned;
  std::vector<std::pair<std::string, std::int64_t>> _consumed;  // action, frame
};

}  // namespace engine
