#pragma once
#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/GameLoop.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/input/KeyCode.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

// The real game started in-process, headless, from its first scene (or a level, as `--level` does),
// and driven with the SDL events a player's devices would send.
class GameDriver {
 public:
  // A button a pointer can press now: drawn, interactable, on top at its centre.
  struct Clickable {
    std::string scene;  // the scene that holds it
    std::string path;   // its object names from the scene's root, "/"-separated
    engine::Vector2 centre;  // screen pixels, origin bottom-left
    engine::Rect rect;
  };

  // Stored settings the start reads (the JSON object of settings.json), if any.
  explicit GameDriver(int width = 540, int height = 960, std::optional<LevelInfo> level = std::nullopt,
                      const std::string& settingsJson = "");
  ~GameDriver();
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  // One frame with these events delivered first.
  void Frame(std::initializer_list<SDL_Event> events = {});
  void Frames(int n);
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  // Until nothing moves (no scene operation, no transition, no iris) for a moment.
  bool Settle(int maxFrames = 1500);

  // The scene the player is in, and the loaded chain down to it ("Main>Menu>LevelSelect").
  static std::string Current();
  static std::string Chain();
  // The chain and the scenes loaded beside it (hidden ones kept for later), "Main>Menu +LevelSelect".
  static std::string State();
  // Nothing moves and nothing covers the screen.
  static bool Uncovered();
  static bool Settled();

  // Buttons a tap would press now, in drawing order; the ones the scene tree lets answer only.
  static std::vector<Clickable> Clickables();
  static std::optional<Clickable> FindClickable(const std::string& scene, const std::string& path);
  static engine::GameObject* Find(const std::string& scene, const std::string& path);

  // Input as the devices send it: a tap (move, press, release), a key, a pad button, the window's close.
  void Tap(engine::Vector2 screenPoint);
  void Key(engine::KeyCode key);
  void PadButton(Uint8 sdlButton);
  void Close();
  bool quitRequested() const { return _loop.quitRequested(); }

  // The window changes size, as a drag of its edge or full screen does.
  void Resize(int width, int height);

  const TempDir& dataDir() const { return _dir; }
  // Set before constructing: the next game starts in the editor on this level (`--editor W:L`).
  static inline std::optional<LevelInfo> editorLevel;

 private:
  // Drawn, interactable buttons; with onTopOnly those a tap would reach and that would answer.
  static std::vector<Clickable> Buttons(bool onTopOnly);
  // The game writes its settings through at every change, each write flushed to disk: in memory
  // where the system offers it, so that a walk of the whole game takes seconds.
  static std::filesystem::path FastBase() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::path();
  }
  PathsGuard _guard;
  TempDir _dir{"game", FastBase()};
  GameLoop _loop;
  int _padId = -1;
};
