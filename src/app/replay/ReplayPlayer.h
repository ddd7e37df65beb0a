#pragma once
#include <SDL_events.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Controller.h"

// Plays recorded input back: when a level starts (InSceneLevel::OnStartNewLevel), the first
// unplayed segment for that level becomes active and its events are handed out frame by frame
// (frame 0 is the first frame after the start); a segment for another level waits for its level.
// A level without a segment is logged. At every level start the game's random numbers are seeded
// with the seed of the file the segment came from (as the recorder did).
//
// It also says when a headless replay is over: a second after a win has played out (the goal's
// OnWinLevel, after the run was stored) when no segment is left, twenty seconds after a win when
// one is left but no level starts, or twenty seconds after the active level's input ran out
// without a win (a timeout). Seconds are counted in frames of frameLength.
//
// A whole run (PlayRun) is played instead by the frame counted from the first NextFrame, menus
// and all, whatever levels start; the levels' segments are left alone. Each level start seeds the
// random numbers as the recorder did. It is over a second after its input ran out.
class ReplayPlayer {
 public:
  static constexpr float SECONDS_AFTER_WIN = 1;
  static constexpr float SECONDS_WITHOUT_INPUT = 20;
  static constexpr float SECONDS_AFTER_RUN = 1;

  enum class Outcome { running, won, timeout, inputEnded };

  ReplayPlayer();  // no input yet: Add files
  explicit ReplayPlayer(const ReplayFile& file) : ReplayPlayer() { Add(file); }
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Adds a file's segments, after those already held.
  void Add(const ReplayFile& file);
  // Plays the file's whole run (it must have one) instead of any segments.
  void PlayRun(const ReplayFile& file);
  bool playsRun() const { return _run.has_value(); }
  // Frame length the outcome's seconds are counted in.
  float frameLength = ReplayFile::DEFAULT_FRAME_LENGTH;
  // Window points per recorded pixel on each axis (1 headless; a high-density window has fewer).
  engine::Vector2 pointsPerPixel{1, 1};

  // Starts the next frame and gives its events, as SDL would deliver them. Call once per frame,
  // before the frame runs (GameLoop does).
  std::vector<SDL_Event> NextFrame();

  // The level whose input is being played, if any.
  std::optional<LevelInfo> activeLevel() const;
  int unplayedSegments() const;
  // The first segment still to play, if any.
  const ReplaySegment* nextUnplayed() const;
  Outcome outcome() const;
  // Frames run so far.
  long long frames() const { return _frame + 1; }

  // The SDL event a recorded one stands for (pads are injected ones the player attaches).
  SDL_Event ToSdl(const ReplayEvent& e);

 private:
  struct Held {
    ReplaySegment segment;
    std::uint64_t seed = 0;
    bool played = false;
  };

  void StartLevel();
  void Win();
  void WinPlayedOut();
  long long Seconds(float s) const;
  long long ExhaustedAt() const;  // absolute frame from which the active segment has nothing more

  std::vector<Held> _segments;
  std::optional<ReplayRun> _run;
  std::uint64_t _runSeed = 0;
  int _active = -1;
  size_t _next = 0;  // next event of the active segment
  long long _frame = -1;
  long long _segmentStart = 0;
  long long _levelStart = 0;
  std::optional<long long> _winFrame;        // the level on now was won (its run stored)
  std::optional<long long> _playedOutFrame;  // and its win played out
  std::vector<engine::ControllerPtr> _pads;
  engine::Vector2 _mouse;  // last position handed out, in points
  engine::Subscription _onStartNewLevel;
  engine::Subscription _onComplete;
  engine::Subscription _onWinLevel;
};
