#include "level/TileCalculator.h"

BlockSpriteData TileCalculator::CalcSpriteData(const std::array<bool, 4>& blocked) {
  int open = 0, openSum = 0, lastOpen = 0, lastBlocked = 0;
  for (int d = 0; d < 4; ++d) {
    if (blocked[d]) {
      lastBlocked = d;
    } else {
      ++open;
      openSum += d;
      lastOpen = d;
    }
  }
  using T = BlockSpriteType;
  using R = BlockSpriteRotation;
  switch (open) {
    case 0: return {T::none, R::up};
    case 1: return {T::side, static_cast<R>(lastOpen)};
    case 2:
      // The sum of the two open indices tells the pairs apart, except 3: up+right or left+down.
      switch (openSum) {
        case 1: return {T::corner, R::up};     // up, left
        case 2: return {T::twoSides, R::left};  // up, down
        case 3: return blocked[0] ? BlockSpriteData{T::corner, R::left}    // left, down
                                  : BlockSpriteData{T::corner, R::right};  // up, right
        case 4: return {T::twoSides, R::up};   // left, right
        default: return {T::corner, R::down};  // 5: down, right
      }
    case 3: return {T::horseshoe, static_cast<R>(lastBlocked)};
    default: return {T::fourSides, R::up};
  }
}
