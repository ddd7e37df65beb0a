/*
 * Covers the static state of a run: the current level, its progress record, the play type and the
 * level slice. SetLevel changes the level and its record together and then tells the listeners,
 * while a new slice may move the level by itself. The record comes from a progress source if one
 * is set and has it; otherwise CurrentLevel keeps one of its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "play/CurrentLevel.h"
#include "support/EngineTest.h"

class CurrentLevelTest : public EngineTest {
 protected:
  void TearDown() override {
    // The source is a static function, and a later test would get its records from this one.
    CurrentLevel::progressSource = nullptr;
    EngineTest::TearDown();
  }
};

TEST_F(CurrentLevelTest, ARunStartsOnWorldOneLevelZeroInStoryPlay) {
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, 0));
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
  EXPECT_TRUE(CurrentLevel::levelSlice().worlds.empty());
  ASSERT_NE(CurrentLevel::progress(), nullptr);
  EXPECT_EQ(CurrentLevel::progress()->levelInfo, LevelInfo(1, 0));
}

TEST_F(CurrentLevelTest, SetLevelMovesTheRecordAlongAndAnnouncesTheChange) {
  int changes = 0;
  engine::Subscription s(CurrentLevel::OnChangeCurrentLevel, [&] { ++changes; });
  // The gem marks the record of level (1, 0), so it can be told apart from the one for (3, 4) and
  // recognized on the way back.
  CurrentLevel::progress()->levelStats.gems[0] = true;
  CurrentLevel::SetLevel({3, 4});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(3, 4));
  EXPECT_EQ(CurrentLevel::progress()->levelInfo, LevelInfo(3, 4));
  EXPECT_FALSE(CurrentLevel::progress()->levelStats.gems[0]);
  // Back again: the same live record.
  CurrentLevel::SetLevel({1, 0});
  EXPECT_TRUE(CurrentLevel::progress()->levelStats.gems[0]);
  EXPECT_EQ(changes, 2);
}

TEST_F(CurrentLevelTest, CurrentStatsIsTheChallengeRecordOnlyInChallengePlay) {
  CurrentLevel::progress()->levelStats.jumps = 4;
  CurrentLevel::progress()->levelStatsChallenge.jumps = 9;
  // Replay shares the story record and reads 4 jumps; only challenge reads 9. Challenge comes last
  // because the write after the loop relies on that play type still being set.
  for (PlayType t : {PlayType::story, PlayType::replay, PlayType::challenge}) {
    CurrentLevel::playType = t;
    EXPECT_EQ(CurrentLevel::currentStats().jumps, t == PlayType::challenge ? 9 : 4);
  }
  CurrentLevel::currentStats().isCompleted = true;  // the live record
  EXPECT_TRUE(CurrentLevel::progress()->levelStatsChallenge.isCompleted);
}

TEST_F(CurrentLevelTest, TheRecordComesFromTheProgressStoreWhenThereIsOne) {
  auto stored = std::make_shared<LevelProgress>();
  stored->levelInfo = LevelInfo(2, 5);
  stored->levelStats.isCompleted = true;
  CurrentLevel::progressSource = [stored](LevelInfo level) {
    return level == LevelInfo(2, 5) ? stored : nullptr;
  };
  CurrentLevel::SetLevel({2, 5});
  // This compares pointers: the store's own object must be handed out and not a copy, or changes
  // made during play would not reach the store.
  EXPECT_EQ(CurrentLevel::progress(), stored);
  CurrentLevel::SetLevel({2, 6});  // the store has none: a record of our own
  EXPECT_NE(CurrentLevel::progress(), nullptr);
  EXPECT_EQ(CurrentLevel::progress()->levelInfo, LevelInfo(2, 6));
}

TEST_F(CurrentLevelTest, ASliceKeepsALevelItHoldsAndOtherwiseStartsAtItsFirstWorld) {
  CurrentLevel::SetLevel({2, 3});
  CurrentLevel::SetLevelSlice(LevelSlice{{1, 2, 3}, 16});
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(2, 3));
  CurrentLevel::SetLevelSlice(LevelSlice{{10, 11}, 16});
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(10, 0));
  EXPECT_EQ(CurrentLevel::levelSlice(), (LevelSlice{{10, 11}, 16}));
  // World 10 is in the slice, but the slice takes 16 levels of a world, 0 to 15. A level is kept
  // only if both its world and its number fit.
  CurrentLevel::SetLevel({10, 20});
  CurrentLevel::SetLevelSlice(LevelSlice{{10, 11}, 16});  // level 20 is past the slice's levels
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(10, 0));

  engine::LogCapture log;
  CurrentLevel::SetLevelSlice(LevelSlice{{}, 16});
  EXPECT_TRUE(log.Contains(engine::LogLevel::error, "A level slice without worlds"));
  // A slice without worlds has no first world to start at, so it is refused with an error and the
  // level stays where it was.
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(10, 0));
}

TEST_F(CurrentLevelTest, AnEngineResetStartsAFreshRun) {
  CurrentLevel::SetLevel({4, 4});
  CurrentLevel::playType = PlayType::challenge;
  CurrentLevel::SetLevelSlice(LevelSlice{{4}, 8});
  // All three values set above are static, so the reset has to put each of them back for the next
  // run.
  engine::Engine::Reset();
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, 0));
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
  EXPECT_TRUE(CurrentLevel::levelSlice().worlds.empty());
}
