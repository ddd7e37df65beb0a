#pragma once
#include <SDL_events.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioRecorder.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/input/Controller.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class Bubble;
class LevelSection;
class ShotManager;
class ShotTimeManager;
class TouchInputHandler;
class Trajectory;

// Headless play: builds a level from a small inline blueprint with the real block templates and a
// real section, puts the real bubble, shot manager, preview, slow motion and emitters into the
// scene, injects pointer and stick input frame by frame, runs real frames, and records what the
// game did (sounds, log lines, events).
//
// Blueprint rows go from the top row down, one character per cell; cell (col, row) of a blueprint
// with H rows has its centre at (col + 0.5, H - 1 - row + 0.5). Legend:
//   '.' or ' '  nothing            '#' regular ground      'I' ice (slippery)   'S' sticky
//   'X' deadly                     'B' super-bouncy        '=' one-way ground   '~' water
//   '^' current (flowing up)       'P' sticky-special pad  'R' reverse pad      'N' normal pad
//   '@' spawn point (no block)     'G' goal                'K' key
// Use in an EngineTest: the engine is reset around each test, the harness builds on the fresh one.
class PlayHarness {
 public:
  struct Options {
    bool shooting = true;  // the aiming rig (shot manager, touch surface, preview) and slow motion
    bool effects = true;   // the particle emitters
    float frameTime = 1.0f / 60.0f;
    int screenWidth = 540, screenHeight = 960;
    float dpi = 300;  // so drags in pixels map to inches predictably
    // The bubble's look starts grown, as after an earlier life, so a spawn shows it at once; off, it
    // starts unseen as at a level's first spawn and takes the fade-in to appear.
    bool bubbleSeenBefore = true;
  };

  explicit PlayHarness(std::vector<std::string> rows);
  PlayHarness(std::vector<std::string> rows, Options options);
  ~PlayHarness();
  PlayHarness(const PlayHarness&) = delete;
  PlayHarness& operator=(const PlayHarness&) = delete;

  // --- Level ---
  int columns() const { return _columns; }
  int rows() const { return static_cast<int>(_rows.size()); }
  engine::Vector2 CellCentre(int col, int row) const;
  // Centre of the n-th cell (reading order) marked c; logs a failure and returns (0, 0) when none.
  engine::Vector2 Find(char c, int n = 0) const;
  // The block built for a cell, or null.
  engine::GameObject* BlockAt(int col, int row) const;
  engine::GameObject* BlockAt(engine::Vector2 worldPoint) const;
  LevelSection* section() const;

  // --- Bubble ---
  Bubble& bubble() const;
  void Spawn(engine::Vector2 at);
  void Spawn() { Spawn(Find('@')); }  // at the '@' cell

  // --- Frames ---
  void Frame();
  void Frames(int n);
  void Frame(float unscaledDt);
  // Runs frames until the condition holds (checked after each frame); the frames run, or -1 when
  // it never held within maxFrames.
  int RunUntil(const std::function<bool()>& condition, int maxFrames = 600);
  int frame() const { return _frame; }

  // --- Input (applied at the start of the next frame) ---
  engine::Vector2 WorldToScreen(engine::Vector2 world) const;
  void PointerMove(engine::Vector2 screen);
  void PointerDown(engine::Vector2 screen);
  void PointerUp(engine::Vector2 screen);
  // Press at from, move to `to` over `frames` frames (running them), then release (one more frame).
  void Drag(engine::Vector2 from, engine::Vector2 to, int frames, bool release = true);
  void KeyDown(SDL_Keycode key);
  void KeyUp(SDL_Keycode key);
  // An injected pad (attached on first use): the left stick and its buttons (triggers excluded).
  void Stick(engine::Vector2 axes);
  void PadButton(engine::GamepadButton button, bool pressed);

  // --- What happened ---
  engine::AudioRecorder audio;
  engine::LogCapture log;
  // Names of the bubble's, shot manager's and slow motion's events, in order ("OnAttach", ...).
  std::vector<std::string> events;
  // The frame each of those events happened in.
  std::vector<int> eventFrames;
  int CountEvent(const std::string& name) const;
  // Frame of the first event of that name, -1 when none.
  int FirstEventFrame(const std::string& name) const;
  void ClearRecords();

  ShotManager* shotManager() const;
  Trajectory* trajectory() const;
  ShotTimeManager* shotTimeManager() const;
  TouchInputHandler* touchInput() const;
  engine::Camera* camera() const;

  // Draws the current frame headless and writes it as a PNG.
  bool Screenshot(const std::string& path);

 private:
  void BuildScene();
  void BuildLevel();
  void Record(const char* name);
  void Push(const SDL_Event& e);

  std::vector<std::string> _rows;
  Options _options;
  int _columns = 0;
  int _frame = 0;
  std::vector<SDL_Event> _pending;
  engine::Vector2 _mouse;
  engine::ControllerPtr _pad;
  struct Impl;
  std::unique_ptr<Impl> _impl;
};
