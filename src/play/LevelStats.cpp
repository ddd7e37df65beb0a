#include "play/LevelStats.h"

void LevelStats::UpdateStats(const LevelStats& newStats) {
  isCompleted = isCompleted || newStats.isCompleted;
  // Only a strictly smaller value replaces the stored one (so a NaN never does).
  if (newStats.time < time) time = newStats.time;
  if (newStats.realtime < realtime) realtime = newStats.realtime;
  if (newStats.jumps < jumps) jumps = newStats.jumps;
  for (int i = 0; i < GEM_COUNT; ++i) gems[i] = gems[i] || newStats.gems[i];
  superGem = superGem || newStats.superGem;
}

int LevelStats::CollectedGems() const {
  int count = 0;
  for (bool gem : gems) count += gem ? 1 : 0;
  return count;
}
