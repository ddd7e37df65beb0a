#pragma once
#include <SDL_events.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/Controller.h"
#include "engine/input/InputPlayer.h"

namespace engine {

// The controllers the game knows and the players that read them (one: player 0, who owns every
// device). SDL game controllers join and leave with SDL's hot-plug events; injected devices are
// attached in code. Tracks the last active controller: the one that produced input most
// recently (a key, a mouse button, wheel or motion, a touch, a pad button, a pad axis pushed
// past 0.3). It is the mouse until something else is used.
// Fed by Input::HandleEvent and advanced by Input::NewFrame; nothing here needs calling directly.
class InputMap {
 public:
  static InputPlayer* GetPlayer(int playerId);  // nullptr for players that do not exist
  static int playerCount() { return 1; }

  static ControllerPtr keyboard();
  static ControllerPtr mouse();
  // Connected pads (SDL and injected, joystick and custom) in the order they connected.
  static const std::vector<ControllerPtr>& pads();
  static int joystickCount();
  // Keyboard, mouse, then the pads.
  static std::vector<ControllerPtr> controllers();
  static ControllerPtr FindController(int id);  // connected ones only
  static ControllerPtr lastActiveController();

  static inline Event<ControllerPtr> OnLastActiveControllerChanged;
  static inline Event<ControllerPtr> OnControllerConnected;
  static inline Event<ControllerPtr> OnControllerDisconnected;

  // A device driven by code: its state arrives as SDL controller events addressed to its id
  // (Controller::InjectButton / InjectAxis build them). Type joystick or custom.
  struct InjectedDevice {
    ControllerType type = ControllerType::joystick;
    std::string name = "Injected pad";
    std::string hardwareTypeGuid;
    ControllerHardware hardware = ControllerHardware::unknown;
    bool canVibrate = false;
  };
  static ControllerPtr Attach(const InjectedDevice& device);
  // Unplugs an injected device, through the same removal event an SDL pad sends.
  static void Detach(const ControllerPtr& controller);

  static void HandleEvent(const SDL_Event& e);
  static void NewFrame();
  // Clears every state, drops injected devices, stops rumble; SDL pads stay connected.
  static void ResetState();
  // Closes the SDL pads (before SDL_Quit).
  static void Shutdown();
  // Adds the pad mappings of an SDL controller database file (gamecontrollerdb.txt), for pads SDL
  // does not know; needs SDL's game controller subsystem. Returns how many were added; 0 when the
  // file is not there, -1 (with a log line) when it could not be used.
  static int LoadControllerDatabase(const std::filesystem::path& file);
  static constexpr const char* CONTROLLER_DATABASE_FILE = "gamecontrollerdb.txt";

 private:
  friend class Input;
  struct MapState;
  static MapState& State();
  static void NoteActivity(const ControllerPtr& c);
  static void OpenSdlPad(int deviceIndex);
  static void Remove(int id);
  static ControllerPtr FindPad(int id);
};

// A GUID as 8-4-4-4-12 lower-case hex.
std::string FormatGuid(const Uint8 (&bytes)[16]);

}  // namespace engine
