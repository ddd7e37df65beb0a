#include <gtest/gtest.h>

#include <array>

#include "level/TileCalculator.h"

namespace {

using T = BlockSpriteType;
using R = BlockSpriteRotation;

struct Pattern {
  std::array<bool, 4> blocked;  // up, left, down, right
  BlockSpriteData expected;
};

// Every neighbour pattern; the open sides are the false entries.
const Pattern PATTERNS[16] = {
    {{false, false, false, false}, {T::fourSides, R::up}},
    {{true, false, false, false}, {T::horseshoe, R::up}},
    {{false, true, false, false}, {T::horseshoe, R::left}},
    {{false, false, true, false}, {T::horseshoe, R::down}},
    {{false, false, false, true}, {T::horseshoe, R::right}},
    {{true, true, false, false}, {T::corner, R::down}},    // open down and right
    {{true, false, true, false}, {T::twoSides, R::up}},    // open left and right
    {{true, false, false, true}, {T::corner, R::left}},    // open left and down
    {{false, true, true, false}, {T::corner, R::right}},   // open up and right
    {{false, true, false, true}, {T::twoSides, R::left}},  // open up and down
    {{false, false, true, true}, {T::corner, R::up}},      // open up and left
    {{false, true, true, true}, {T::side, R::up}},
    {{true, false, true, true}, {T::side, R::left}},
    {{true, true, false, true}, {T::side, R::down}},
    {{true, true, true, false}, {T::side, R::right}},
    {{true, true, true, true}, {T::none, R::up}},
};

TEST(TileCalculatorTest, EveryNeighbourPatternGetsItsSpriteAndTurn) {
  for (const Pattern& p : PATTERNS) {
    BlockSpriteData got = TileCalculator::CalcSpriteData(p.blocked);
    EXPECT_EQ(got, p.expected) << "blocked up/left/down/right = " << p.blocked[0] << p.blocked[1] << p.blocked[2]
                               << p.blocked[3] << ": got type " << static_cast<int>(got.spriteType) << " rotation "
                               << static_cast<int>(got.spriteRotation);
  }
}

}  // namespace
