#pragma once
#include <memory>
#include <vector>

#include "level/LevelInfo.h"
#include "play/LevelProgress.h"

// The stored document of one save slot.
struct ProgressInfo {
  // In the order the records were created; at most one per level.
  std::vector<std::shared_ptr<LevelProgress>> progresses;
  // The level the player is on.
  LevelInfo currentLevel{1, 0};
};
