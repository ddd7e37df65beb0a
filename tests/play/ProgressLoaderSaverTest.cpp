/*
 * Exercises the static progress store from loading to saving: slots and file, merging of runs,
 * totals and the starting level. Its state lives in statics and in storage, so tests seed a slot,
 * a setting or the file first, and the first call to the store then loads it; Relaunch stands for
 * a new start of the game. Slots 0, 1 and 2 use the keys Progress, Progress2 and Progress3. Event
 * handlers in the tests also check that loading or saving is finished before listeners are told.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ProgressTestSupport.h"
#include "platform/MyLocalizationManager.h"
#include "play/SettingsKeys.h"

using engine::LogLevel;
using engine::StoredSettings;

namespace {

// The expected text after completing (1, 0) and moving on to (1, 1). It also serves as ready-made
// content for a slot or the file.
const std::string EXAMPLE =
    R"({"progresses":[{"levelInfo":{"worldNum":1,"levelNum":0},"levelStats":{"isCompleted":true,"time":8.5,"realtime":9.25,"jumps":3,"gems":[true,false,true],"superGem":false},"levelStatsChallenge":{"isCompleted":false,"time":999.0,"realtime":999.0,"jumps":999,"gems":[false,false,false],"superGem":false}}],"currentLevel":{"worldNum":1,"levelNum":1}})";

// --- both backends -----------------------------------------------------------------------------

class ProgressBackends : public ProgressTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The test parameter: true runs a case on the stored settings, false on progress.json.
  bool storedSettings() const { return GetParam(); }
  // The base fixture comes first and leaves the stored settings in use, so only the file case has
  // to switch.
  void SetUp() override {
    ProgressTest::SetUp();
    if (!storedSettings()) UseProgressFile();
  }
  std::string StoredDocument() const {
    return storedSettings() ? Slot(0) : Read("progress.json");
  }
};

// The test never calls a save itself: completing a level and setting the current level must each
// store the document on their own.
TEST_P(ProgressBackends, StoresTheCompactDocumentAndReadsItBack) {
  EXPECT_EQ(ProgressLoaderSaver::UsesStoredSettings(), storedSettings());
  ProgressLoaderSaver::CompleteLevel({1, 0}, Run(8.5f, 9.25f, 3, {true, false, true}), false);
  ProgressLoaderSaver::SetCurrentLevel({1, 1});
  EXPECT_EQ(StoredDocument(), EXAMPLE);
  // The other backend is left alone.
  if (storedSettings()) EXPECT_FALSE(Exists("progress.json"));
  else EXPECT_FALSE(StoredSettings::HasKey("Progress"));

  Relaunch();
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevel(), LevelInfo(1, 1));
  EXPECT_EQ(ProgressLoaderSaver::GetLevelProgress({1, 0})->levelStats, Run(8.5f, 9.25f, 3, {true, false, true}));
  EXPECT_EQ(ProgressJson::Write(ProgressLoaderSaver::progress()), EXAMPLE);
  EXPECT_FALSE(Logged(LogLevel::error, "")) << AllLogged();
}

TEST_P(ProgressBackends, TheProgressPathIsInTheUserDataDirectory) {
  EXPECT_EQ(ProgressLoaderSaver::GetRootDirectory(), data.path().string());
  EXPECT_EQ(ProgressLoaderSaver::GetProgressPath(), data.path().string() + "/progress.json");
}

// GetLevelProgress is more than a getter: for a level without a record it adds a fresh one and
// saves the document, so even a look-up can change what is stored.
TEST_P(ProgressBackends, AskingForAMissingRecordCreatesAndSavesIt) {
  std::shared_ptr<LevelProgress> record = ProgressLoaderSaver::GetLevelProgress({3, 4});
  ASSERT_TRUE(record);
  EXPECT_EQ(record->levelInfo, LevelInfo(3, 4));
  EXPECT_EQ(record->levelStats, LevelStats{});
  EXPECT_NE(StoredDocument().find(R"("levelInfo":{"worldNum":3,"levelNum":4})"), std::string::npos);
  // The live record: the same one every time, and what a merge changes.
  EXPECT_EQ(ProgressLoaderSaver::GetLevelProgress({3, 4}), record);
  ProgressLoaderSaver::CompleteLevel({3, 4}, Run(4, 5, 2), false);
  EXPECT_TRUE(record->levelStats.isCompleted);
  // Neither the repeated look-up nor the merge added a second record for the level.
  EXPECT_EQ(ProgressLoaderSaver::progress().progresses.size(), 1u);
}

TEST_P(ProgressBackends, ResetDeletesEveryStoredSettingAndStartsFresh) {
  ProgressLoaderSaver::CompleteLevel({1, 0}, Run(1, 1, 1), false);
  // A second save, so that the reset has a backup to delete.
  ProgressLoaderSaver::CompleteLevel({1, 1}, Run(1, 1, 1), false);
  // This slot is not the active one; the reset must remove it as well.
  SetSlot(2, EXAMPLE);
  for (const char* key : {"music", "effects"}) StoredSettings::SetFloat(key, 40);
  // Player settings and the chosen slot go along with the progress, so each key is given a value
  // first to make its removal visible.
  for (const char* key : {"timer", "invert", "haptics", "reminderTop", "reminderSpeed", "FacebookOptOut", "SaveFile"})
    StoredSettings::SetInt(key, 1);
  int changes = 0;
  engine::Subscription s(ProgressLoaderSaver::OnChangeSaveFile, [&] { ++changes; });

  ProgressLoaderSaver::ResetProgress();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(ProgressLoaderSaver::progress().progresses.empty());
  EXPECT_EQ(ProgressLoaderSaver::GetTotalProgress(), TotalProgress{});
  for (const char* key : {"Progress", "Progress2", "Progress3", "SaveFile", "NewChallengeHearts", "timer", "music",
                          "effects", "invert", "haptics", "reminderTop", "reminderSpeed", "FacebookOptOut"})
    EXPECT_FALSE(StoredSettings::HasKey(key)) << key;
  // No backup may bring the old progress back at the next start.
  for (int location = 0; location <= ProgressLoaderSaver::SAVE_FILE_COUNT; ++location)
    EXPECT_FALSE(std::filesystem::exists(ProgressLoaderSaver::BackupPath(location)));
  Relaunch();
  EXPECT_FALSE(ProgressLoaderSaver::GetLevelProgress({1, 0})->levelStats.isCompleted);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProgressBackends, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Without names of its own, the suite would label the two runs only by
                           // index.
                           return info.param ? std::string("StoredSettings") : std::string("ProgressFile");
                         });

// --- slots -------------------------------------------------------------------------------------

using ProgressSlots = ProgressTest;

// No load is asked for: the first question to the store triggers it. Slot number and document must
// therefore be in storage before that call.
TEST_F(ProgressSlots, FirstUseLoadsTheStoredActiveSlot) {
  StoredSettings::SetInt("SaveFile", 2);
  SetSlot(2, DocumentWith({}, {3, 4}));
  EXPECT_EQ(ProgressLoaderSaver::currentSaveFile(), 2);
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevel(), LevelInfo(3, 4));
}

// Only 0 to 2 are slots. A stored 5 leads to slot 0 with a warning, and that slot's own document
// is loaded instead of a fresh one.
TEST_F(ProgressSlots, AStoredSlotNumberOutOfRangeFallsBackToTheFirstSlot) {
  StoredSettings::SetInt("SaveFile", 5);
  SetSlot(0, DocumentWith({}, {2, 2}));
  EXPECT_EQ(ProgressLoaderSaver::currentSaveFile(), 0);
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevel(), LevelInfo(2, 2));
  EXPECT_TRUE(Logged(LogLevel::warning, "Unknown save file 5")) << AllLogged();
}

TEST_F(ProgressSlots, ChoosingASlotSavesTheOldOneAndLoadsTheNew) {
  ProgressLoaderSaver::CompleteLevel({1, 0}, Run(3, 3, 3), false);
  ProgressLoaderSaver::SetCurrentLevel({1, 5});
  int changes = 0;
  engine::Subscription s(ProgressLoaderSaver::OnChangeSaveFile, [&] {
    ++changes;
    EXPECT_EQ(ProgressLoaderSaver::currentSaveFile(), 1);  // already loaded when told
  });

  ProgressLoaderSaver::SetSaveFile(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(StoredSettings::GetInt("SaveFile", -1), 1);
  // Slot 1 was empty, so it begins at (1, 0) and without the completion made in slot 0.
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevel(), LevelInfo(1, 0));
  EXPECT_FALSE(ProgressLoaderSaver::GetLevelProgress({1, 0})->levelStats.isCompleted);
  ProgressLoaderSaver::CompleteLevel({2, 0}, Run(1, 1, 1), false);
  // World 2 was played in slot 1 only. Finding it there and not in slot 0 shows that saving
  // follows the active slot.
  EXPECT_NE(Slot(1).find(R"("worldNum":2)"), std::string::npos);
  EXPECT_EQ(Slot(0).find(R"("worldNum":2)"), std::string::npos);

  // The handler expects slot 1 to be active, so it has to be gone before the switch back to slot
  // 0.
  s.Reset();
  ProgressLoaderSaver::SetSaveFile(0);
  EXPECT_TRUE(ProgressLoaderSaver::GetLevelProgress({1, 0})->levelStats.isCompleted);
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevel(), LevelInfo(1, 5));
  Relaunch();
  EXPECT_EQ(ProgressLoaderSaver::currentSaveFile(), 0);
}

TEST_F(ProgressSlots, AnUnknownSlotIsLoggedAndChangesNothing) {
  ProgressLoaderSaver::CompleteLevel({1, 0}, Run(3, 3, 3), false);
  std::string before = Slot(0);
  int changes = 0;
  engine::Subscription s(ProgressLoaderSaver::OnChangeSaveFile, [&] { ++changes; });
  // 3 and -1 lie just outside the slots on either side; the extreme values would expose arithmetic
  // done on the number before it is checked.
  for (int n : {3, -1, 7, INT_MIN, INT_MAX}) {
    log.Clear();
    ProgressLoaderSaver::SetSaveFile(n);
    EXPECT_TRUE(log.Contains(LogLevel::error, "Unknown save file " + std::to_string(n))) << n;
    ProgressLoaderSaver::ClearSaveFile(n);
    // The log was cleared at the start of the round, so there is one error for choosing the slot
    // and one for clearing it.
    EXPECT_EQ(log.Count(LogLevel::error), 2u) << n;
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(ProgressLoaderSaver::currentSaveFile(), 0);
  // The slot number was never stored, so a rejected choice cannot take effect at the next start
  // either.
  EXPECT_FALSE(StoredSettings::HasKey("SaveFile"));
  EXPECT_EQ(Slot(0), before);
  EXPECT_TRUE(ProgressLoaderSaver::GetLevelProgress({1, 0})->levelStats.isCompleted);
}

TEST_F(ProgressSlots, ClearingAnotherSlotLeavesTheActiveProgressAlone) {
  SetSlot(1, EXAMPLE);
  std::shared_ptr<LevelProgress> record = ProgressLoaderSaver::GetLevelProgress({1, 3});
  ProgressLoaderSaver::CompleteLevel({1, 3}, Run(2, 2, 2), false);
  int changes = 0;
  engine::Subscription s(ProgressLoaderSaver::OnChangeSaveFile, [&] { ++changes; });

  ProgressLoaderSaver::ClearSaveFile(1);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(StoredSettings::HasKey("Progress2"));
  // The same shared pointer as before: the active progress was not reloaded, so records that
  // callers hold stay live.
  EXPECT_EQ(ProgressLoaderSaver::GetLevelProgress({1, 3}), record);
  EXPECT_TRUE(record->levelStats.isCompleted);
  EXPECT_NE(Slot(0).find(R"("levelNum":3)"), std::string::npos);
}

// Unlike clearing another slot, this must also replace the progress already held in memory.
TEST_F(ProgressSlots, ClearingTheActiveSlotStartsItFresh) {
  ProgressLoaderSaver::CompleteLevel({1, 3}, Run(2, 2, 2), false);
  ProgressLoaderSaver::CompleteLevel({1, 4}, Run(2, 2, 2), false);  // so that a backup exists
  ASSERT_TRUE(std::filesystem::exists(ProgressLoaderSaver::BackupPath(0)));
  int changes = 0;
  engine::Subscription s(ProgressLoaderSaver::OnChangeSaveFile, [&] { ++changes; });

  ProgressLoaderSaver::ClearSaveFile(0);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(ProgressLoaderSaver::progress().progresses.empty());
  // Meant by the player: the backup goes too, so nothing comes back at the next start.
  EXPECT_FALSE(std::filesystem::exists(ProgressLoaderSaver::BackupPath(0)));
  Relaunch();
  EXPECT_TRUE(ProgressLoaderSaver::progress().progresses.empty());
  EXPECT_FALSE(Logged(LogLevel::warning, "restored")) << AllLogged();
}

// With the stored settings in use, progress.json only serves as a starting point for slots that
// have nothing stored.
TEST_F(ProgressSlots, AnEmptySlotTakesOverTheProgressFile) {
  data.Write("progress.json", EXAMPLE);
  EXPECT_TRUE(ProgressLoaderSaver::GetLevelProgress({1, 0})->levelStats.isCompleted);
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevel(), LevelInfo(1, 1));
  // So does every other empty slot, and clearing the active one brings the file back too.
  ProgressLoaderSaver::SetCurrentLevel({4, 4});
  // Slot 0 keeps its (4, 4) under its own key and the file stays unchanged, so the empty slot 2
  // starts from the file's (1, 1).
  ProgressLoaderSaver::SetSaveFile(2);
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevel(), LevelInfo(1, 1));
  ProgressLoaderSaver::SetCurrentLevel({5, 5});
  // Clearing removes the (5, 5) just stored. The slot is then empty again and is filled from the
  // file once more.
  ProgressLoaderSaver::ClearSaveFile(2);
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevel(), LevelInfo(1, 1));
  EXPECT_EQ(Read("progress.json"), EXAMPLE);  // never written with the stored settings on
}

// Having nothing to load is a normal first start: LoadProgress returns false, but nothing is
// logged as a warning or error.
TEST_F(ProgressSlots, WithoutAnythingStoredASlotStartsFresh) {
  EXPECT_FALSE(ProgressLoaderSaver::LoadProgress());
  EXPECT_TRUE(ProgressLoaderSaver::progress().progresses.empty());
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevel(), LevelInfo(1, 0));
  EXPECT_FALSE(Logged(LogLevel::error, "")) << AllLogged();
  EXPECT_FALSE(Logged(LogLevel::warning, "")) << AllLogged();
}

// The slot number makes no difference to the file backend, so progress made in slot 0 is still
// there after choosing slot 1.
TEST_F(ProgressSlots, WithTheFileBackendAllSlotsShareTheFile) {
  UseProgressFile();
  ProgressLoaderSaver::CompleteLevel({1, 0}, Run(3, 3, 3), false);
  ProgressLoaderSaver::SetSaveFile(1);
  EXPECT_TRUE(ProgressLoaderSaver::GetLevelProgress({1, 0})->levelStats.isCompleted);
  EXPECT_FALSE(StoredSettings::HasKey("Progress2"));
}

// --- the merge of a run ------------------------------------------------------------------------

using ProgressMerge = ProgressTest;

// CompleteLevel gives two different results: listeners get the run exactly as played, while the
// caller gets the merged record. Here the run of 9, 9 and 7 jumps loses to the stored 5, 5 and 2,
// yet it adds the third gem.
TEST_F(ProgressMerge, OnCompleteLevelCarriesTheRunNotTheBest) {
  ProgressLoaderSaver::CompleteLevel({1, 2}, Run(5, 5, 2, {true, true, false}), false);
  std::vector<std::tuple<LevelInfo, LevelStats, bool>> told;
  engine::Subscription s(ProgressLoaderSaver::OnCompleteLevel, [&](LevelInfo l, LevelStats stats, bool challenge) {
    // Stored before anyone is told.
    EXPECT_NE(Slot(0).find(R"("jumps":2)"), std::string::npos);
    told.emplace_back(l, stats, challenge);
  });
  LevelStats worse = Run(9, 9, 7, {false, false, true});
  LevelStats merged = ProgressLoaderSaver::CompleteLevel({1, 2}, worse, false);
  // All three gems over two runs, but no super gem: that takes all three in one run.
  LevelStats best = Run(5, 5, 2, {true, true, true});
  // Run sets the super gem when given all three gems, so it has to be taken away for the expected
  // value.
  best.superGem = false;
  EXPECT_EQ(merged, best);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(std::get<0>(told[0]), LevelInfo(1, 2));
  EXPECT_EQ(std::get<1>(told[0]), worse);
  EXPECT_FALSE(std::get<2>(told[0]));
}

// Only the gems of a challenge cross over: the normal record gains gem 1 but stays uncompleted
// with its time at 999. The later normal run adds gem 0 to the normal record alone.
TEST_F(ProgressMerge, ChallengeRunsGoToTheChallengeRecordAndShareTheirGems) {
  LevelStats merged = ProgressLoaderSaver::CompleteLevel({2, 0}, Run(20, 22, 6, {false, true, false}), true);
  EXPECT_EQ(merged, Run(20, 22, 6, {false, true, false}));
  std::shared_ptr<LevelProgress> record = ProgressLoaderSaver::GetLevelProgress({2, 0});
  EXPECT_EQ(record->levelStatsChallenge, merged);
  EXPECT_FALSE(record->levelStats.isCompleted);
  EXPECT_EQ(record->levelStats.gems, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(record->levelStats.time, 999.0f);

  ProgressLoaderSaver::CompleteLevel({2, 0}, Run(10, 11, 3, {true, false, false}), false);
  EXPECT_EQ(record->levelStats.gems, (std::array<bool, 3>{true, true, false}));
  EXPECT_EQ(record->levelStatsChallenge.gems, (std::array<bool, 3>{false, true, false}));
}

// --- totals ------------------------------------------------------------------------------------

using ProgressTotals = ProgressTest;

TEST_F(ProgressTotals, CountOnlyLevelsCompletedInNormalPlay) {
  ProgressLoaderSaver::CompleteLevel({1, 0}, Run(10, 12, 3, {true, false, true}), false);
  ProgressLoaderSaver::CompleteLevel({1, 0}, Run(30, 31, 9, {false, true, false}), true);
  ProgressLoaderSaver::CompleteLevel({1, 1}, Run(5, 6, 2, {true, true, true}), false);
  // A challenge completion of a level not completed normally adds nothing at all.
  ProgressLoaderSaver::CompleteLevel({2, 0}, Run(1, 1, 1, {true, true, true}), true);
  // The look-up creates an untouched record, which must not add anything to world 2.
  ProgressLoaderSaver::GetLevelProgress({2, 1});

  WorldProgress world1 = ProgressLoaderSaver::GetWorldProgress(1);
  EXPECT_EQ(world1.worldNum, 1);
  EXPECT_EQ(world1.levelsCompleted, 2);
  EXPECT_EQ(world1.levelsInWorld, 2);
  // Sums over the normal records only: times 10 + 5, real times 12 + 6, jumps 3 + 2. The challenge
  // run's 30, 31 and 9 are left out.
  EXPECT_FLOAT_EQ(world1.totalTime, 15);
  EXPECT_FLOAT_EQ(world1.totalRealtime, 18);
  EXPECT_EQ(world1.totalJumps, 5);
  EXPECT_EQ(world1.challengesCompleted, 1);
  // (1, 0): the normal record holds its own two gems and the challenge's one, the challenge
  // record its one; (1, 1): three and a super gem.
  EXPECT_EQ(world1.gems, 4 + 3);
  EXPECT_EQ(world1.superGems, 1);
  WorldProgress world2 = ProgressLoaderSaver::GetWorldProgress(2);
  // All totals stay at their defaults: world 2 has records, but none completed in normal play.
  WorldProgress expected2;
  expected2.worldNum = 2;
  EXPECT_EQ(world2, expected2);
  EXPECT_EQ(ProgressLoaderSaver::GetWorldProgress(9).worldNum, 9);

  TotalProgress total = ProgressLoaderSaver::GetTotalProgress();
  EXPECT_EQ(total.totalLevelsCompleted, 2);
  EXPECT_EQ(total.totalChallengesCompleted, 1);
  EXPECT_EQ(total.totalGemsCollected, 7);
  EXPECT_EQ(total.totalSuperGemsCollected, 1);
  // The shares are measured against the full game: 80 levels, 80 challenges, 480 gems (three in
  // each of two records per level) and 160 super gems. Here that is 0.015 + 0.0025 + 0.0029 +
  // 0.0006, about 0.021.
  EXPECT_FLOAT_EQ(total.totalPercentage, 2 / 80.0f * 0.6f + 1 / 80.0f * 0.2f + 7 / 480.0f * 0.2f + 1 / 160.0f * 0.1f);

  // Every merge makes them count again.
  ProgressLoaderSaver::CompleteLevel({2, 0}, Run(4, 4, 4), false);
  total = ProgressLoaderSaver::GetTotalProgress();
  EXPECT_EQ(total.totalLevelsCompleted, 3);
  EXPECT_EQ(total.totalChallengesCompleted, 2);
  // Completing (2, 0) normally makes its earlier challenge count too: three gems in the challenge
  // record and the same three shared with the normal one. The super gem is likewise held by both,
  // which takes that total from 1 to 3.
  EXPECT_EQ(total.totalGemsCollected, 7 + 6);
  EXPECT_EQ(total.totalSuperGemsCollected, 3);
  EXPECT_EQ(ProgressLoaderSaver::GetWorldProgress(2).levelsCompleted, 1);
}

// The weights 0.6, 0.2, 0.2 and 0.1 add up to 1.1, so super gems lift a complete game above 100
// percent. Five worlds of 16 levels give the 80 levels and, with two records each, the 480 gems
// and 160 super gems.
TEST_F(ProgressTotals, APerfectGameReads110Percent) {
  std::vector<LevelProgress> records;
  for (int world = 1; world <= 5; ++world) {
    for (int level = 0; level < 16; ++level) {
      LevelProgress r({world, level});
      r.levelStats = Run(10, 10, 1, {true, true, true});
      r.levelStatsChallenge = Run(20, 20, 2, {true, true, true});
      records.push_back(r);
    }
  }
  SetSlot(0, DocumentWith(records));
  TotalProgress total = ProgressLoaderSaver::GetTotalProgress();
  EXPECT_EQ(total.totalLevelsCompleted, 80);
  EXPECT_EQ(total.totalChallengesCompleted, 80);
  EXPECT_EQ(total.totalGemsCollected, 480);
  EXPECT_EQ(total.totalSuperGemsCollected, 160);
  EXPECT_FLOAT_EQ(total.totalPercentage, 1.1f);
  EXPECT_EQ(ProgressLoaderSaver::GetWorldProgress(3).levelsCompleted, 16);
  EXPECT_FLOAT_EQ(ProgressLoaderSaver::GetWorldProgress(3).totalTime, 160);

  // The "PROGRESS" text parameter reads the same totals.
  ASSERT_TRUE(MyLocalizationManager::totalPercentage);
  EXPECT_FLOAT_EQ(MyLocalizationManager::totalPercentage(), 1.1f);
  // The formatted value is a whole number of percent, without the sign.
  EXPECT_EQ(MyLocalizationManager::FormatProgress(MyLocalizationManager::totalPercentage()), "110");
}

// --- the one-time merge of challenge gems ------------------------------------------------------

using ProgressHearts = ProgressTest;

// A completed level whose challenge record holds gem 2 while the normal record has only gem 0, so
// the merge has something to carry over.
LevelProgress OldRecord() {
  LevelProgress r({1, 6});
  r.levelStats.isCompleted = true;
  r.levelStats.gems = {true, false, false};
  r.levelStatsChallenge.isCompleted = true;
  r.levelStatsChallenge.gems = {false, false, true};
  r.levelStatsChallenge.superGem = false;
  return r;
}

// The line shows only with the diagnostic switch, which these cases turn on to see the merge run.
struct DebugOn {
  DebugOn() { ProgressLoaderSaver::DEBUG = true; }
  ~DebugOn() { ProgressLoaderSaver::DEBUG = false; }
};

TEST_F(ProgressHearts, RunsOnceAndIsSaved) {
  DebugOn debug;
  SetSlot(0, DocumentWith({OldRecord()}));
  // The same record in a second slot is the control: it shows later that the merge is not repeated
  // there.
  SetSlot(1, DocumentWith({OldRecord()}));
  EXPECT_EQ(ProgressLoaderSaver::GetLevelProgress({1, 6})->levelStats.gems, (std::array<bool, 3>{true, false, true}));
  EXPECT_TRUE(log.Contains(LogLevel::info, "updating old challenge hearts!")) << AllLogged();
  // The mark that stops a second run. It is a single setting outside the slots, not one for each
  // slot.
  EXPECT_EQ(StoredSettings::GetInt("NewChallengeHearts"), 1);
  EXPECT_NE(Slot(0).find(R"("gems":[true,false,true])"), std::string::npos) << Slot(0);

  // Once per installation: the slot loaded next keeps its old records as they are.
  log.Clear();
  ProgressLoaderSaver::SetSaveFile(1);
  EXPECT_EQ(ProgressLoaderSaver::GetLevelProgress({1, 6})->levelStats.gems, (std::array<bool, 3>{true, false, false}));
  EXPECT_FALSE(log.Contains(LogLevel::info, "updating old challenge hearts!"));
}

TEST_F(ProgressHearts, DoesNotRunWhenAlreadyDone) {
  DebugOn debug;
  // With the mark already set, the stored record is loaded as it is, and gem 2 stays in the
  // challenge record alone.
  StoredSettings::SetInt("NewChallengeHearts", 1);
  SetSlot(0, DocumentWith({OldRecord()}));
  EXPECT_EQ(ProgressLoaderSaver::GetLevelProgress({1, 6})->levelStats.gems, (std::array<bool, 3>{true, false, false}));
  EXPECT_FALSE(log.Contains(LogLevel::info, "updating old challenge hearts!"));
}

// --- operations over the registry --------------------------------------------------------------

using ProgressRegistry = ProgressTest;

// Each of the five levels is completed twice, normally and as a challenge, which makes ten events.
// Each event carries the same perfect run of 10, 10 and 10, even for (1, 0), where the stored 5, 6
// and 2 are better and are kept.
TEST_F(ProgressRegistry, UnlockAllCompletesEveryLevelAndKeepsBetterResults) {
  WriteRegistry({{1, 3}, {2, 2}});
  ProgressLoaderSaver::CompleteLevel({1, 0}, Run(5, 6, 2, {true, false, false}), false);
  int told = 0;
  engine::Subscription s(ProgressLoaderSaver::OnCompleteLevel, [&](LevelInfo, LevelStats stats, bool) {
    EXPECT_EQ(stats, Run(10, 10, 10, {true, true, true}));
    ++told;
  });

  ProgressLoaderSaver::UnlockAll();
  EXPECT_EQ(told, 10);
  for (LevelInfo level : BlueprintHolder::loadedLevels()) {
    std::shared_ptr<LevelProgress> record = ProgressLoaderSaver::GetLevelProgress(level);
    EXPECT_TRUE(record->levelStats.isCompleted) << level.ToString();
    EXPECT_EQ(record->levelStatsChallenge, Run(10, 10, 10, {true, true, true})) << level.ToString();
  }
  EXPECT_EQ(ProgressLoaderSaver::GetLevelProgress({1, 0})->levelStats, Run(5, 6, 2, {true, true, true}));
  EXPECT_EQ(ProgressLoaderSaver::GetLevelProgress({2, 1})->levelStats, Run(10, 10, 10, {true, true, true}));
  TotalProgress total = ProgressLoaderSaver::GetTotalProgress();
  EXPECT_EQ(total.totalLevelsCompleted, 5);
  EXPECT_EQ(total.totalChallengesCompleted, 5);
  // Five levels with two records of three gems each.
  EXPECT_EQ(total.totalGemsCollected, 30);
  EXPECT_EQ(total.totalSuperGemsCollected, 10);
}

struct SliceCase {
  const char* name;
  // Levels finished before the question is asked; some lie outside the slice on purpose.
  std::vector<LevelInfo> completed;
  LevelInfo expected;
};

// Only the parameter interface is added, because ProgressTest already brings the test base class.
class ProgressSliceStart : public ProgressTest, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(ProgressSliceStart, OpensOnTheLowestOpenLevelElseTheHighestDone) {
  // Worlds 1 to 3 of four levels; the slice offers three levels of worlds 1 and 2.
  WriteRegistry({{1, 4}, {2, 4}, {3, 4}});
  for (LevelInfo level : GetParam().completed) ProgressLoaderSaver::CompleteLevel(level, Run(1, 1, 1), false);
  LevelSlice slice{{1, 2}, 3};
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevelInSlice(slice), GetParam().expected);
  // Every level of the slice now has a record, and they were saved.
  for (LevelInfo level : BlueprintHolder::loadedLevels()) {
    bool inside = slice.IsWithinSlice(level);
    // The closing brace is part of the search text, so level 1 cannot be mistaken for level 10 or
    // above.
    std::string key = R"("levelInfo":{"worldNum":)" + std::to_string(level.worldNum) +
                      R"(,"levelNum":)" + std::to_string(level.levelNum) + "}";
    // Nothing is asked of levels outside the slice, since a case may have completed one of them
    // and so given it a record.
    if (inside) {
      EXPECT_NE(Slot(0).find(key), std::string::npos) << key;
    }
  }
}

// The slice covers levels 0 to 2 of worlds 1 and 2. In the gap case (2, 2) is done, but (2, 1) is
// the lowest open level and wins. When all six are done, the answer is the highest of them, (2,
// 2), and not the completed (3, 3) outside the slice.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressSliceStart,
    ::testing::Values(SliceCase{"NothingDone", {}, {1, 0}},
                      SliceCase{"FirstTwoDone", {{1, 0}, {1, 1}}, {1, 2}},
                      SliceCase{"AGapInTheSecondWorld", {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 2}}, {2, 1}},
                      SliceCase{"LevelsOutsideDoNotCount", {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 3}}, {2, 2}},
                      SliceCase{"OnlyALaterLevelDone", {{2, 2}}, {1, 0}}),
    [](const ::testing::TestParamInfo<SliceCase>& info) { return std::string(info.param.name); });

// An empty slice offers no level to pick from, so the call warns and returns the current level
// unchanged.
TEST_F(ProgressRegistry, ASliceWithoutWorldsKeepsTheCurrentLevel) {
  WriteRegistry({{1, 2}});
  ProgressLoaderSaver::SetCurrentLevel({1, 1});
  EXPECT_EQ(ProgressLoaderSaver::GetCurrentLevelInSlice(LevelSlice{}), LevelInfo(1, 1));
  EXPECT_TRUE(Logged(LogLevel::warning, "The level slice has no worlds"));
}

// The switch affects the log line only; the merge itself runs and leaves its mark as usual.
TEST_F(ProgressHearts, QuietWithoutDebug) {
  SetSlot(0, DocumentWith({OldRecord()}));
  EXPECT_EQ(ProgressLoaderSaver::GetLevelProgress({1, 6})->levelStats.gems, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(StoredSettings::GetInt("NewChallengeHearts"), 1);
  EXPECT_FALSE(log.ContainsSubstring("challenge hearts")) << AllLogged();
}

TEST_F(ProgressRegistry, DiagnosticLinesOnlyWithDebug) {
  SetSlot(0, EXAMPLE);
  ProgressLoaderSaver::DEBUG = true;
  ProgressLoaderSaver::LoadProgress();
  EXPECT_TRUE(log.Contains(LogLevel::info, "Loaded 1 - 0\nJumps: 3")) << AllLogged();
  ProgressLoaderSaver::DEBUG = false;
  // Cleared so that the line from the first load cannot be taken for output of the second.
  log.Clear();
  ProgressLoaderSaver::LoadProgress();
  EXPECT_FALSE(Logged(LogLevel::info, "Loaded"));
}

}  // namespace
