#pragma once
#include <array>
#include <cstdint>

// The best result of one level in one play mode, or the result of one run. A value: copied,
// never shared. A fresh record holds nothing completed, 999 for the times and the jumps, and
// three gems not taken.
struct LevelStats {
  static constexpr float FRESH_TIME = 999;
  static constexpr std::int32_t FRESH_JUMPS = 999;
  static constexpr int GEM_COUNT = 3;

  bool isCompleted = false;
  float time = FRESH_TIME;      // seconds of game time (the aiming slow motion slows it)
  float realtime = FRESH_TIME;  // seconds of unscaled time
  std::int32_t jumps = FRESH_JUMPS;
  // Always three flags: the reader of stored documents pads or cuts other counts.
  std::array<bool, GEM_COUNT> gems{};
  bool superGem = false;

  // Folds a run into this record, keeping the better of each value; nothing taken is ever lost.
  void UpdateStats(const LevelStats& newStats);
  int CollectedGems() const;

  bool operator==(const LevelStats&) const = default;
};
