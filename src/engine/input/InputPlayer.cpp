/*
 * Answers queries about named actions by combining all connected pads with the keyboard.
 * UseDefaultMap fills two separate tables, one for buttons and one for axes. Button queries merge
 * their sources in Evaluate and then judge the merged flags, while axis queries walk the sources
 * themselves. Results are not cached: each call reads the state that InputMap and Input hold for
 * the current frame. Vibration calls skip the tables and go to the last active controller.
 */
#include "engine/input/InputPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"

namespace engine {

InputPlayer::InputPlayer(int id) : _id(id) { UseDefaultMap(); }

// Drops every definition, including ones added or rebound by the game, but leaves stickDeadZone
// and suspended as they are. The buttons have to be defined before the action axes at the end,
// which copy from them.
void InputPlayer::UseDefaultMap() {
  using B = GamepadButton;
  using K = KeyCode;
  _buttons.clear();
  _axes.clear();
  DefineAxis("X", {GamepadAxis::leftX, false, B::dpadRight, B::dpadLeft, {K::rightArrow, K::d}, {K::leftArrow, K::a}, {}, {}});
  // Inverted because SDL's stick y grows downwards: a stick pushed up reads about -0.8 and comes
  // out as 0.8.
  DefineAxis("Y", {GamepadAxis::leftY, true, B::dpadUp, B::dpadDown, {K::upArrow, K::w}, {K::downArrow, K::s}, {}, {}});
  DefineButton("A", {{B::a}, {K::returnKey, K::space, K::keypadEnter}});
  DefineButton("B", {{B::b}, {K::backspace}});
  DefineButton("X", {{B::x}, {}});
  DefineButton("Y", {{B::y}, {}});
  DefineButton("Start", {{B::start}, {K::p}});
  DefineButton("Back", {{B::back}, {K::tab}});
  DefineButton("Select", {{B::back}, {K::tab}});
  DefineButton("LB", {{B::leftShoulder}, {K::q}});
  DefineButton("RB", {{B::rightShoulder}, {K::e}});
  DefineButton("LT", {{B::leftTrigger}, {}});
  DefineButton("RT", {{B::rightTrigger}, {}});
  DefineButton("LS", {{B::leftStick}, {}});
  DefineButton("RS", {{B::rightStick}, {}});
  // The game's own actions, which the player may bind to other keys and buttons. Together they
  // read the same sources as the generic names above (and Escape) did.
  DefineButton("AimUp", {{B::dpadUp}, {K::upArrow, K::w}});
  DefineButton("AimDown", {{B::dpadDown}, {K::downArrow, K::s}});
  DefineButton("AimLeft", {{B::dpadLeft}, {K::leftArrow, K::a}});
  DefineButton("AimRight", {{B::dpadRight}, {K::rightArrow, K::d}});
  DefineButton("Shoot", {{B::a}, {K::returnKey, K::space, K::keypadEnter}});
  DefineButton("Pause", {{B::start}, {K::escape, K::p}});
  DefineButton("Confirm", {{B::a}, {K::returnKey, K::space, K::keypadEnter}});
  DefineButton("MenuBack", {{B::b}, {K::escape, K::backspace}});
  DefineButton("PagePrevious", {{B::dpadLeft}, {K::leftArrow, K::a}});
  DefineButton("PageNext", {{B::dpadRight}, {K::rightArrow, K::d}});
  DefineActionAxis("AimX", GamepadAxis::leftX, false, "AimRight", "AimLeft");
  DefineActionAxis("AimY", GamepadAxis::leftY, true, "AimUp", "AimDown");
  DefineActionAxis("PageTurn", GamepadAxis::leftX, false, "PageNext", "PagePrevious");
}

// Copies the sources the two buttons have at this moment. After either button is rebound the axis
// keeps the old ones until this is called again. An undefined button name leaves its end without
// sources and logs nothing.
void InputPlayer::DefineActionAxis(const std::string& axis, GamepadAxis stick, bool invertStick,
                                   std::string_view positive, std::string_view negative) {
  AxisBinding a;
  a.stick = stick;
  a.invertStick = invertStick;
  if (const ButtonBinding* p = FindButton(positive)) {
    a.positiveKeys = p->keys;
    a.positiveButtons = p->buttons;
  }
  if (const ButtonBinding* n = FindButton(negative)) {
    a.negativeKeys = n->keys;
    a.negativeButtons = n->buttons;
  }
  DefineAxis(axis, std::move(a));
}

// The pointer stays good while other actions are added, but UseDefaultMap clears the table and
// invalidates it.
const ButtonBinding* InputPlayer::FindButton(std::string_view action) const {
  auto it = _buttons.find(action);
  return it == _buttons.end() ? nullptr : &it->second;
}

void InputPlayer::WarnUnknown(std::string_view action) const {
  // Logs once per name, since queries usually repeat every frame. Buttons and axes share the set,
  // so a name missing from both is reported a single time.
  if (_warned.find(action) != _warned.end()) return;
  _warned.emplace(action);
  LogWarning("Unknown input action " + std::string(action));
}

// Sources compete by magnitude instead of adding up: a stick at 0.4 with the left key held gives
// -1, not -0.6.
float InputPlayer::GetAxis(std::string_view action) const {
  if (suspended) return 0;
  auto it = _axes.find(action);
  if (it == _axes.end()) {
    WarnUnknown(action);
    return 0;
  }
  const AxisBinding& a = it->second;
  float best = 0;
  auto offer = [&best](float v) {
    // Strictly greater, so on a tie the earlier source wins: a stick fully right beats a left key,
    // because pads are offered before keys.
    if (std::fabs(v) > std::fabs(best)) best = v;
  };
  for (const ControllerPtr& pad : InputMap::pads()) {
    if (a.stick != GamepadAxis::none) {
      float v = pad->GetStickAxis(a.stick, stickDeadZone);
      offer(a.invertStick ? -v : v);
    }
    auto anyDown = [&pad](GamepadButton one, const std::vector<GamepadButton>& more) {
      if (one != GamepadButton::none && pad->GetButton(one)) return true;
      for (GamepadButton b : more)
        if (pad->GetButton(b)) return true;
      return false;
    };
    // Both ends held on the same pad cancel to 0, which cannot replace a stick value. Opposite
    // ends on two different pads do not cancel; the pad listed first wins.
    offer((anyDown(a.positiveButton, a.positiveButtons) ? 1.0f : 0.0f) -
          (anyDown(a.negativeButton, a.negativeButtons) ? 1.0f : 0.0f));
  }
  auto anyHeld = [](const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys)
      if (Input::GetKey(k)) return true;
    return false;
  };
  // Keys are offered once, outside the pad loop, so they work with no pad connected.
  offer((anyHeld(a.positiveKeys) ? 1.0f : 0.0f) - (anyHeld(a.negativeKeys) ? 1.0f : 0.0f));
  return std::clamp(best, -1.0f, 1.0f);
}

// Reads press edges instead of held state, so a key tapped and released within one frame still
// gives 1 here while GetAxis gives 0. Presses on both sides in the same frame cancel to 0.
float InputPlayer::GetAxisPressed(std::string_view action) const {
  if (suspended) return 0;
  auto it = _axes.find(action);
  if (it == _axes.end()) {
    WarnUnknown(action);
    return 0;
  }
  const AxisBinding& a = it->second;
  auto keyWentDown = [](const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys)
      if (Input::GetKeyDown(k)) return true;
    return false;
  };
  // Pools all pads before the sides are subtracted, so unlike in GetAxis, opposite presses on two
  // pads cancel.
  auto buttonWentDown = [](GamepadButton one, const std::vector<GamepadButton>& more) {
    for (const ControllerPtr& pad : InputMap::pads()) {
      if (one != GamepadButton::none && pad->GetButtonDown(one)) return true;
      for (GamepadButton b : more)
        if (pad->GetButtonDown(b)) return true;
    }
    return false;
  };
  bool positive = keyWentDown(a.positiveKeys) || buttonWentDown(a.positiveButton, a.positiveButtons);
  bool negative = keyWentDown(a.negativeKeys) || buttonWentDown(a.negativeButton, a.negativeButtons);
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// Merges the flags of all sources with a logical or, so an action bound to several keys behaves
// like one button. A suspended player or an unknown action gets a sum with every flag false.
InputPlayer::Sum InputPlayer::Evaluate(std::string_view action) const {
  Sum sum;
  if (suspended) return sum;
  auto it = _buttons.find(action);
  if (it == _buttons.end()) {
    WarnUnknown(action);
    return sum;
  }
  auto add = [&sum](const ButtonState& s) {
    sum.held = sum.held || s.held;
    sum.down = sum.down || s.down;
    sum.up = sum.up || s.up;
    sum.heldAtStart = sum.heldAtStart || s.heldAtFrameStart;
  };
  for (const ControllerPtr& pad : InputMap::pads())
    for (GamepadButton b : it->second.buttons) add(pad->State(b));
  for (KeyCode k : it->second.keys) add(Input::KeyState(k));
  return sum;
}

bool InputPlayer::GetButton(std::string_view action) const { return Evaluate(action).held; }

void InputPlayer::Consume(std::string_view action) {
  // Entries from earlier frames no longer matter and are removed here, which keeps the list short.
  std::erase_if(_consumed, [](const auto& c) { return c.second != Time::frameCount; });
  // Recorded by name, not by source: consuming "Confirm" leaves "Shoot" readable, although both
  // are bound to the same keys by default.
  _consumed.emplace_back(std::string(action), Time::frameCount);
}

bool InputPlayer::GetButtonDown(std::string_view action) const {
  for (const auto& [name, frame] : _consumed)
    if (frame == Time::frameCount && name == action) return false;
  Sum s = Evaluate(action);
  // With Space held since before the frame, pressing Return sets down but also finds heldAtStart,
  // so an action bound to both keys does not fire again.
  return s.down && !s.heldAtStart;
}

bool InputPlayer::GetButtonUp(std::string_view action) const {
  Sum s = Evaluate(action);
  // Releasing Return while Space is still held is not a release of the action; the last held
  // source has to come up.
  return s.up && !s.held;
}

// Ignores the bindings and asks the devices directly. The mouse is not asked, so its buttons do
// not count.
bool InputPlayer::GetAnyButton() const {
  if (suspended) return false;
  for (const ControllerPtr& pad : InputMap::pads())
    if (pad->GetAnyButton()) return true;
  return InputMap::keyboard()->GetAnyButton();
}

bool InputPlayer::GetAnyButtonDown() const {
  if (suspended) return false;
  for (const ControllerPtr& pad : InputMap::pads())
    if (pad->GetAnyButtonDown()) return true;
  return InputMap::keyboard()->GetAnyButtonDown();
}

bool InputPlayer::GetAnyButtonUp() const {
  if (suspended) return false;
  for (const ControllerPtr& pad : InputMap::pads())
    if (pad->GetAnyButtonUp()) return true;
  return InputMap::keyboard()->GetAnyButtonUp();
}

// Counts only pads of type joystick, so it can be smaller than pads().size() when custom devices
// are attached.
int InputPlayer::joystickCount() const { return static_cast<int>(joysticks().size()); }

std::vector<ControllerPtr> InputPlayer::joysticks() const {
  std::vector<ControllerPtr> out;
  for (const ControllerPtr& pad : InputMap::pads())
    if (pad->type() == ControllerType::joystick) out.push_back(pad);
  return out;
}

ControllerPtr InputPlayer::lastActiveController() const { return InputMap::lastActiveController(); }

// Used without a null check because InputMap starts with the mouse as last active and puts another
// controller in place when it removes the current one. Suspension does not stop vibration.
bool InputPlayer::SetVibration(int motorIndex, float level, float duration) const {
  return lastActiveController()->SetVibration(motorIndex, level, duration);
}

bool InputPlayer::SetVibrationBothMotors(float level, float duration) const {
  return lastActiveController()->SetVibrationBothMotors(level, duration);
}

void InputPlayer::StopVibration() const { lastActiveController()->StopVibration(); }

}  // namespace engine
