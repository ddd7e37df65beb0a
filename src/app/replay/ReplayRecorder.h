#pragma once
#include <SDL_events.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/replay/ReplayFile.h"
#include "engine/core/Event.h"

// Captures the input that reaches the game, per level: a new segment opens whenever a level
// starts (InSceneLevel::OnStartNewLevel), and input before the first level is not kept. Frame 0 of
// a segment is the first frame after its level started. Like the player, it seeds the game's
// random numbers with the file's seed at every level start, so a level replays the same however
// it was reached.
//
// When the header holds a run, the whole run is captured into it as well: every event at its
// frame counted from the recorder's first frame, menus and all.
//
// The owner calls NewFrame() at the start of every frame, before that frame's events
// (GameLoop does).
class ReplayRecorder {
 public:
  // `header` gives the seed, frame length, screen size and density to store; its segments are
  // kept, and its run (with the stored state the run started from) receives the whole run.
  explicit ReplayRecorder(ReplayFile header);

  // What a whole-run recording starts from: the stored settings and the progress file of the
  // user data dir as they are now (read afresh from the disk).
  static ReplayRun RunStart();

  void NewFrame();
  void Capture(const SDL_Event& e);

  // Events captured so far (whole run and levels), to tell whether there is more to save.
  std::size_t captured() const { return _captured; }
  // The recording so far; an open segment ends with the current frame.
  ReplayFile file() const;
  bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;

 private:
  void StartSegment();
  void CloseSegment();
  long long SegmentFrames() const;  // of the open segment so far
  int PadIndex(SDL_JoystickID which);
  std::optional<ReplayEvent> Convert(const SDL_Event& e);

  ReplayFile _file;
  long long _frame = -1;  // the frame being run
  long long _segmentStart = 0;
  bool _open = false;
  std::size_t _captured = 0;
  std::map<SDL_JoystickID, int> _pads;
  engine::Subscription _onStartNewLevel;
};
