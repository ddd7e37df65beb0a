#pragma once
#include "level/LevelInfo.h"
#include "play/LevelStats.h"

// Everything stored about one level: its best results in normal play (story and replay) and,
// apart, in the challenge mode. Owned by the progress document; ProgressLoaderSaver hands out
// shared pointers to the live record.
struct LevelProgress {
  LevelInfo levelInfo;
  LevelStats levelStats;           // story and replay play
  LevelStats levelStatsChallenge;  // challenge play

  LevelProgress() = default;
  explicit LevelProgress(LevelInfo level) : levelInfo(level) {}

  // Merges a run into the normal or the challenge record; gives a copy of the merged record.
  LevelStats Complete(const LevelStats& newStats, bool isChallenge);
  // Gems and the super gem won in the challenge count for the normal record too (never the
  // other way round).
  void InjectChallengeHearts();

  bool operator==(const LevelProgress&) const = default;
};
