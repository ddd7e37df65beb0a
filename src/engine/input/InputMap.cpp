/*
 * Keeps the list of connected pads together with the keyboard, the mouse, the single player and
 * the controller used last, all in one MapState reached through State(). An SDL event enters at
 * HandleEvent, which opens or removes a pad, or applies a button or axis value to one already
 * listed. When the pad reports that value as real input, NoteActivity stamps it and may make it
 * the last active one. Those stamps later decide which controller takes over when the active one
 * is removed. Injected devices join through Attach and from then on are driven and removed by the
 * same events.
 */
#include "engine/input/InputMap.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

struct InputMap::MapState {
  ControllerPtr keyboard{new Controller(Controller::KEYBOARD_ID, ControllerType::keyboard, "Keyboard")};
  ControllerPtr mouse{new Controller(Controller::MOUSE_ID, ControllerType::mouse, "Mouse")};
  std::vector<ControllerPtr> pads;
  // Must stay declared after mouse, because members are initialised in declaration order and this
  // one copies it.
  ControllerPtr lastActive = mouse;
  // A counter, not a time: each use of a controller takes the next number, so a larger stamp means
  // later use and 0 means unused since the last reset.
  std::uint64_t activityClock = 0;
  int nextInjectedId = -1000;  // below the keyboard's and mouse's ids; SDL's are never negative
  InputPlayer player0{0};
};

InputMap::MapState& InputMap::State() {
  static MapState state;
  return state;
}

// 32 hex digits, 4 hyphens and the terminator take 37 characters, so the buffer of 40 is never cut
// short.
std::string FormatGuid(const Uint8 (&b)[16]) {
  char text[40];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

InputPlayer* InputMap::GetPlayer(int playerId) {
  Input::EnsureHooked();  // a map changed by the game is reset with the engine
  return playerId == 0 ? &State().player0 : nullptr;
}

ControllerPtr InputMap::keyboard() { return State().keyboard; }
ControllerPtr InputMap::mouse() { return State().mouse; }
const std::vector<ControllerPtr>& InputMap::pads() { return State().pads; }

int InputMap::joystickCount() { return State().player0.joystickCount(); }

// Builds a new vector, so unlike the reference from pads() the result does not change when a pad
// joins or leaves during a loop.
std::vector<ControllerPtr> InputMap::controllers() {
  MapState& s = State();
  std::vector<ControllerPtr> all{s.keyboard, s.mouse};
  all.insert(all.end(), s.pads.begin(), s.pads.end());
  return all;
}

ControllerPtr InputMap::FindController(int id) {
  MapState& s = State();
  if (id == Controller::KEYBOARD_ID) return s.keyboard;
  if (id == Controller::MOUSE_ID) return s.mouse;
  return FindPad(id);
}

ControllerPtr InputMap::lastActiveController() { return State().lastActive; }

void InputMap::NoteActivity(const ControllerPtr& c) {
  MapState& s = State();
  // Stamped even when this controller is already the active one; otherwise Remove would compare
  // the others with an outdated order.
  c->_activityStamp = ++s.activityClock;
  if (s.lastActive == c) return;
  s.lastActive = c;
  OnLastActiveControllerChanged.Raise(c);
}

ControllerPtr InputMap::Attach(const InjectedDevice& device) {
  Input::EnsureHooked();
  MapState& s = State();
  ControllerType type = device.type == ControllerType::custom ? ControllerType::custom : ControllerType::joystick;
  // Ids count down, -1000 then -1001, and ResetState does not restart them, so an id is not handed
  // out twice.
  ControllerPtr c{new Controller(s.nextInjectedId--, type, device.name)};
  c->_injected = true;
  c->_hardwareTypeGuid = device.hardwareTypeGuid;
  c->_hardware = device.hardware;
  c->_canVibrate = device.canVibrate;
  // Listed before the event is raised, so a handler can already find the device by its id.
  s.pads.push_back(c);
  OnControllerConnected.Raise(c);
  return c;
}

// Ignores null, SDL pads and devices already unplugged, so a second call for the same device does
// nothing.
void InputMap::Detach(const ControllerPtr& controller) {
  if (!controller || !controller->isInjected() || !controller->isConnected()) return;
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = controller->id();
  HandleEvent(e);
}

void InputMap::OpenSdlPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // SDL announces pads that were present at start-up too; a second notice changes nothing.
  SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // SDL returns a negative instance id on failure, which must not be looked up as if it were a
  // controller's id.
  if (instance >= 0 && FindController(instance)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    LogWarning("Could not open a game controller");
    return;
  }
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(pad);
  const char* name = SDL_GameControllerName(pad);
  ControllerPtr c{new Controller(SDL_JoystickInstanceID(joystick), ControllerType::joystick, name ? name : "Game controller")};
  c->_pad = pad;
  c->_hardwareTypeGuid = FormatGuid(SDL_JoystickGetGUID(joystick).data);
  c->_hardware = HardwareFromSdl(SDL_GameControllerGetType(pad));
  c->_canVibrate = SDL_GameControllerHasRumble(pad) == SDL_TRUE;
  // Start from what is held now, without reporting it as pressed this frame.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b))) c->ApplyButton(b, true);
  // The results of ApplyButton and ApplyAxis are dropped here, so a pad plugged in with a button
  // held does not become the last active one.
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    c->ApplyAxis(a, SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a)));
  for (ButtonState& b : c->_buttons) b.NewFrame();
  State().pads.push_back(c);
  OnControllerConnected.Raise(c);
}

void InputMap::Remove(int id) {
  MapState& s = State();
  auto it = std::find_if(s.pads.begin(), s.pads.end(), [id](const ControllerPtr& p) { return p->id() == id; });
  if (it == s.pads.end()) return;
  // This copy keeps the controller alive after the erase, for Close and for the handlers.
  ControllerPtr c = *it;
  s.pads.erase(it);
  c->Close();
  // Handlers find the pad gone from pads(), but lastActiveController() still returns it until the
  // fallback below has run.
  OnControllerDisconnected.Raise(c);
  if (s.lastActive != c) return;
  // Fall back to whatever was used most recently among what is left.
  ControllerPtr next = s.mouse->_activityStamp >= s.keyboard->_activityStamp ? s.mouse : s.keyboard;
  // With stamps mouse 5, keyboard 7 and pads 6 and 9, the search starts from the keyboard and ends
  // at the pad with 9. If nothing has been used, all stamps are 0 and the mouse stays.
  for (const ControllerPtr& p : s.pads)
    if (p->_activityStamp > next->_activityStamp) next = p;
  s.lastActive = next;
  OnLastActiveControllerChanged.Raise(next);
}

ControllerPtr InputMap::FindPad(int id) {
  for (const ControllerPtr& p : State().pads)
    if (p->id() == id) return p;
  return nullptr;
}

void InputMap::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event SDL puts a device index in which; the other controller events carry the
      // instance id, which is what pads are found by.
      OpenSdlPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Remove(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Events for an id that is not in the list are dropped.
      if (ControllerPtr c = FindPad(e.cbutton.which))
        if (c->ApplyButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN)) NoteActivity(c);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (ControllerPtr c = FindPad(e.caxis.which))
        if (c->ApplyAxis(e.caxis.axis, e.caxis.value)) NoteActivity(c);
      break;
    default:
      break;
  }
}

void InputMap::NewFrame() {
  double now = Time::unscaledTimeAsDouble;
  for (const ControllerPtr& p : State().pads) p->NewFrame(now);
}

// Raises neither the disconnect nor the last-active event, so listeners are not told about
// injected devices that go away here.
void InputMap::ResetState() {
  MapState& s = State();
  std::erase_if(s.pads, [](const ControllerPtr& p) {
    if (!p->isInjected()) return false;
    p->Close();
    return true;
  });
  for (const ControllerPtr& p : s.pads) {
    p->ClearState();
    p->_activityStamp = 0;
  }
  s.keyboard->_activityStamp = s.mouse->_activityStamp = 0;
  // The clock and the stamps must go back to 0 together: a leftover stamp of 40 would outrank new
  // uses counted from 1.
  s.activityClock = 0;
  s.lastActive = s.mouse;
  // Assigned in place, so pointers from GetPlayer stay valid while bindings, dead zone and
  // suspension return to their defaults.
  s.player0 = InputPlayer{0};
}

int InputMap::LoadControllerDatabase(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be queried counts as absent and
  // gives 0 without a log line.
  if (!std::filesystem::exists(file, ec)) return 0;
  // SDL would take a folder for a file of unknown size and ask for all memory to read it.
  if (!std::filesystem::is_regular_file(file, ec)) {
    LogWarning("Could not read the controller database " + file.string() + ": not a file");
    return -1;
  }
  int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
  if (added < 0) {
    LogWarning("Could not read the controller database " + file.string() + ": " + SDL_GetError());
    return -1;
  }
  return added;
}

void InputMap::Shutdown() {
  MapState& s = State();
  for (const ControllerPtr& p : s.pads) p->Close();
  s.pads.clear();
  // Lets go of a closed pad that was the last active one.
  s.lastActive = s.mouse;
}

}  // namespace engine
