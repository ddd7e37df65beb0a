#pragma once
#include <cstdint>

// Totals of one world, computed from the progress document (never stored).
struct WorldProgress {
  std::int32_t worldNum = 0;
  int levelsCompleted = 0;
  int levelsInWorld = 0;  // counts completed levels too, as the screens expect
  float totalTime = 0;
  float totalRealtime = 0;
  int totalJumps = 0;
  int challengesCompleted = 0;
  int gems = 0;       // of the normal and the challenge record
  int superGems = 0;  // of the normal and the challenge record

  bool operator==(const WorldProgress&) const = default;
};
