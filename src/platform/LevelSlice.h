#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "level/LevelInfo.h"

// The worlds that play walks through, and how many levels of each world are offered.
struct LevelSlice {
  std::vector<std::int32_t> worlds;
  std::int32_t numLevelsInWorld = 0;

  bool IsWithinSlice(LevelInfo level) const {
    return std::find(worlds.begin(), worlds.end(), level.worldNum) != worlds.end() && level.levelNum < numLevelsInWorld;
  }
  bool operator==(const LevelSlice&) const = default;
};
