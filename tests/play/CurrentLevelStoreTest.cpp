/*
 * Checks that the current level and its record follow the save slot once
 * ConnectCurrentLevelToProgress has tied the two together. From then on SetLevel writes to the
 * slot, and a change of slot brings back the level stored there.
 */
#include <gtest/gtest.h>

#include "ProgressTestSupport.h"
#include "play/CurrentLevel.h"
#include "play/CurrentLevelStore.h"

namespace {

class CurrentLevelStoreTest : public ProgressTest {
 protected:
  void TearDown() override {
    // The connection consists of static hooks; left in place, they would lead later tests into
    // this test's progress.
    CurrentLevel::progressSource = nullptr;
    CurrentLevel::storeCurrentLevel = nullptr;
    ProgressTest::TearDown();
  }
};

TEST_F(CurrentLevelStoreTest, TheCurrentLevelIsKeptInTheSaveSlotAcrossRestarts) {
  ConnectCurrentLevelToProgress();
  CurrentLevel::SetLevel({1, 4});
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevel(), LevelInfo(1, 4));
  CurrentLevel::playType = PlayType::replay;

  Relaunch();
  // The reset clears the level still held in memory, so the one found after connecting again comes
  // from the slot. The play type is not kept, and a replay comes back as story play.
  CurrentLevel::Reset();
  ConnectCurrentLevelToProgress();
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, 4));
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
}

TEST_F(CurrentLevelStoreTest, ChangingTheSaveSlotTakesUpItsLevelAndRecords) {
  ConnectCurrentLevelToProgress();
  ProgressLoaderSaver::CompleteLevel({1, 2}, Run(5, 6, 2, {true, true, false}), false);
  CurrentLevel::SetLevel({1, 2});
  ProgressLoaderSaver::SetSaveFile(1);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, 0));  // a fresh slot starts at the beginning
  EXPECT_FALSE(CurrentLevel::progress()->levelStats.isCompleted);

  // Any other play type will do here: taking up a slot must go back to story play.
  CurrentLevel::playType = PlayType::challenge;
  ProgressLoaderSaver::SetSaveFile(0);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, 2));
  EXPECT_TRUE(CurrentLevel::progress()->levelStats.isCompleted);
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
}

}  // namespace
