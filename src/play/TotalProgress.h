#pragma once

// Totals over every world, computed from the progress document (never stored).
struct TotalProgress {
  int totalLevelsCompleted = 0;
  int totalChallengesCompleted = 0;
  int totalGemsCollected = 0;
  int totalSuperGemsCollected = 0;
  float totalPercentage = 0;  // 0 to 1.1: a perfect game reads 110 %

  bool operator==(const TotalProgress&) const = default;
};
