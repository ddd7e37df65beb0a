/*
 * Checks how play moves from level to level, against a small registry in which world 3 is left out
 * on purpose. CheckNextLevel answers whether there is a next level and which one, NextLevel goes
 * there, and both depend on the current level, the slice and the registered worlds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "play/CurrentLevel.h"
#include "play/LevelPlayTestSupport.h"
#include "support/EngineTest.h"

namespace {

class CurrentLevelNextTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The second number is how many levels the world has, and levels count from zero, so world 1
    // ends with level 2.
    registry.AddWorld(1, 3);
    registry.AddWorld(2, 2);
    registry.AddWorld(4, 1);
  }
  LevelRegistry registry;
};

// When there is no next level, next repeats from, because it is also what the current level must
// be after the failed move.
struct NextCase {
  LevelInfo from;
  std::vector<int> sliceWorlds;
  bool hasNext;
  LevelInfo next;
};

TEST_F(CurrentLevelNextTest, NextLevelWalksTheWorldThenTheSliceUpToItsLastWorld) {
  const NextCase cases[] = {
      {{1, 0}, {1, 2}, true, {1, 1}},
      {{1, 2}, {1, 2}, true, {2, 0}},  // last level of a world: level 0 of the next
      {{2, 1}, {1, 2}, false, {2, 1}},  // the slice's last world
      {{1, 2}, {1, 4}, true, {2, 0}},   // membership of world 2 in the slice is not asked
      {{2, 1}, {1, 4}, false, {2, 1}},  // world 3 is not in the registry: there is nothing to enter
      {{4, 0}, {1, 2}, false, {4, 0}},
  };
  for (const NextCase& c : cases) {
    CurrentLevel::SetLevelSlice(LevelSlice{c.sliceWorlds, 20});
    // The level is set after the slice, because setting a slice moves a level it doesn't hold to
    // its first world; the case that starts in world 4 would otherwise begin at (1, 0).
    CurrentLevel::SetLevel(c.from);
    LevelInfo next;
    // This call must only look. If it moved the level as well, NextLevel would go two steps and
    // end at (1, 2) in the first case.
    bool has = CurrentLevel::CheckNextLevel(next);
    EXPECT_EQ(has, c.hasNext) << c.from.worldNum << "," << c.from.levelNum;
    if (has) { EXPECT_EQ(next, c.next); }
    EXPECT_EQ(CurrentLevel::NextLevel(), c.hasNext);
    EXPECT_EQ(CurrentLevel::levelInfo(), c.next) << "a failed NextLevel changes nothing";
  }
}

TEST_F(CurrentLevelNextTest, PreviousLevelStaysInsideTheWorld) {
  CurrentLevel::SetLevel({2, 1});
  EXPECT_TRUE(CurrentLevel::PreviousLevel());
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(2, 0));
  EXPECT_FALSE(CurrentLevel::PreviousLevel());
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(2, 0));
}

TEST_F(CurrentLevelNextTest, WorldInfoComesFromTheRegistry) {
  CurrentLevel::SetLevel({2, 0});
  EXPECT_EQ(CurrentLevel::worldInfo().worldNum, 2);
  EXPECT_TRUE(CurrentLevel::worldInfo().hasStory);
}

}  // namespace
