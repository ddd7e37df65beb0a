/*
 * Folds a run into one of two records, then carries gems over into the normal one.
 */
#include "play/LevelProgress.h"

LevelStats LevelProgress::Complete(const LevelStats& newStats, bool isChallenge) {
  LevelStats& target = isChallenge ? levelStatsChallenge : levelStats;
  target.UpdateStats(newStats);
  // Done before returning, so a normal run's copy already includes challenge gems.
  InjectChallengeHearts();
  return target;
}

void LevelProgress::InjectChallengeHearts() {
  for (int i = 0; i < LevelStats::GEM_COUNT; ++i)
    levelStats.gems[i] = levelStats.gems[i] || levelStatsChallenge.gems[i];
  levelStats.superGem = levelStats.superGem || levelStatsChallenge.superGem;
}
