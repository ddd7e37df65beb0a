#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/replay/ReplayFile.h"
#include "level/LevelInfo.h"

// Searches shot sequences for a level through the real game, headless: a beam search over the
// places where the bubble can shoot again, trying a fan of drag directions and a few waits at
// each. Every try runs in a forked copy of the game at the level's start, so tries are exact and
// independent. The result is a replay that wins with the fewest shots found (with all gems when
// asked). POSIX only: a developer tool.
class ShotSolver {
 public:
  struct Options {
    LevelInfo level{1, 0};
    bool allGems = false;   // only wins that collected every gem count
    int maxShots = 12;
    int beamWidth = 10;     // resting places kept per shot
    int directions = 40;    // drag directions tried, evenly around the circle
    int jobs = 8;           // tries run at once
    std::uint64_t seed = 1;
    std::filesystem::path assetsDir;  // empty: found as the game finds it
    bool verbose = false;   // one line per shot layer on standard error
  };

  struct Result {
    std::optional<ReplayFile> replay;
    int shots = 0;
    int gems = 0;
    long long tries = 0;
    std::string message;  // what was found, or why nothing was
  };

  static constexpr int PRESS_X = 270, PRESS_Y = 560;  // where drags start: clear of the top buttons
  static constexpr float DRAG_INCHES = 0.4f;          // inside the half-inch drag limit
  static constexpr int DRAG_FRAMES = 6, HOLD_FRAMES = 6;
  static constexpr int SETTLE_FRAMES = 20;            // after a release before a new shot is looked for
  static constexpr int FLIGHT_LIMIT_FRAMES = 900;     // a try that has not settled by then fails
  static constexpr int FRAMES_AFTER_WIN = 90;
  static constexpr int SCREEN_WIDTH = 540, SCREEN_HEIGHT = 960;
  static constexpr float DPI = 150;

  static Result Solve(const Options& options);
};
