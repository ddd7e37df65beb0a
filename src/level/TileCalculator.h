#pragma once
#include <array>

#include "level/BlockSpriteData.h"

// Picks a ground sprite and its quarter turn from which of the four sides have a neighbour.
class TileCalculator {
 public:
  // blockedDirections: up, left, down, right; true where a neighbour is.
  static BlockSpriteData CalcSpriteData(const std::array<bool, 4>& blockedDirections);
};
