/*
 * Pins down how the result of a run is merged into a stored record. A table of stored, run and
 * expected values covers LevelStats::UpdateStats; the LevelProgress tests cover how Complete picks
 * the normal or the challenge record and lets gems pass from the second to the first. Records are
 * mostly compared whole, so a field that changes without reason fails too.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "play/LevelProgress.h"
#include "play/LevelStats.h"

namespace {

LevelStats Stats(bool completed, float time, float realtime, int jumps, std::array<bool, 3> gems,
                 bool superGem) {
  LevelStats s;
  s.isCompleted = completed;
  s.time = time;
  s.realtime = realtime;
  s.jumps = jumps;
  s.gems = gems;
  s.superGem = superGem;
  return s;
}

// The 999 values mean that there is no result yet. Smaller is better in the merge, so a first run
// such as 8.5 seconds and 3 jumps replaces them.
TEST(LevelStats, AFreshRecordHoldsNothing) {
  LevelStats fresh;
  EXPECT_FALSE(fresh.isCompleted);
  EXPECT_EQ(fresh.time, 999.0f);
  EXPECT_EQ(fresh.realtime, 999.0f);
  EXPECT_EQ(fresh.jumps, 999);
  EXPECT_EQ(fresh.gems, (std::array<bool, 3>{false, false, false}));
  EXPECT_FALSE(fresh.superGem);
  EXPECT_EQ(fresh.CollectedGems(), 0);
}

struct MergeCase {
  // Becomes part of the generated test name, so it must be unique and hold no spaces or
  // punctuation.
  const char* name;
  LevelStats stored;
  LevelStats run;
  LevelStats expected;
};

class LevelStatsMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(LevelStatsMerge, KeepsTheBetterOfEachValue) {
  LevelStats record = GetParam().stored;
  record.UpdateStats(GetParam().run);
  EXPECT_EQ(record, GetParam().expected);
}

const std::array<bool, 3> NONE{false, false, false};

// Each value is judged by itself, so a record can mix several runs: stored 10, 12 and 2 jumps
// merged with 7, 13 and 5 jumps gives 7, 12 and 2. Gems and flags are only ever added. NaN
// compares false with everything, so a new time may be taken only when it is found to be smaller.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelStatsMerge,
    ::testing::Values(
        MergeCase{"FirstCompletion", LevelStats{}, Stats(true, 8.5f, 9.25f, 3, {true, false, true}, false),
                  Stats(true, 8.5f, 9.25f, 3, {true, false, true}, false)},
        MergeCase{"BetterTimeWorseJumps", Stats(true, 10, 12, 2, NONE, false), Stats(true, 7, 13, 5, NONE, false),
                  Stats(true, 7, 12, 2, NONE, false)},
        MergeCase{"WorseEverything", Stats(true, 5, 6, 1, {true, true, false}, true), Stats(true, 9, 9, 9, NONE, false),
                  Stats(true, 5, 6, 1, {true, true, false}, true)},
        MergeCase{"EqualValuesStay", Stats(true, 5, 6, 1, NONE, false), Stats(true, 5, 6, 1, NONE, false),
                  Stats(true, 5, 6, 1, NONE, false)},
        MergeCase{"GemsAreAUnion", Stats(true, 5, 5, 3, {true, false, false}, false),
                  Stats(true, 6, 6, 4, {false, false, true}, false), Stats(true, 5, 5, 3, {true, false, true}, false)},
        MergeCase{"SuperGemIsNeverLost", Stats(true, 5, 5, 3, {true, true, true}, true), Stats(true, 4, 4, 2, NONE, false),
                  Stats(true, 4, 4, 2, {true, true, true}, true)},
        MergeCase{"AnUnfinishedRunUncompletesNothing", Stats(true, 5, 5, 3, NONE, false), LevelStats{},
                  Stats(true, 5, 5, 3, NONE, false)},
        MergeCase{"NaNNeverReplaces", Stats(true, 5, 5, 3, NONE, false), Stats(true, NAN, NAN, 3, NONE, false),
                  Stats(true, 5, 5, 3, NONE, false)}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// The second argument of Complete tells whether the run was a challenge. Gems flow one way: gem 0
// from the normal run plus gems 1 and 2 from the challenge fill the normal record, while the
// challenge record never gets gem 0.
TEST(LevelProgress, ChallengeGemsReachTheNormalRecordButNotBack) {
  LevelProgress record(LevelInfo(2, 3));
  // A normal run with gem 0.
  LevelStats normal = record.Complete(Stats(true, 20, 21, 6, {true, false, false}, false), false);
  EXPECT_EQ(normal.gems, (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(record.levelStatsChallenge, LevelStats{});

  // A challenge run with gems 1 and 2 and a super gem: they count for the normal record too,
  // while the challenge record keeps its own values only.
  LevelStats challenge = record.Complete(Stats(true, 30, 31, 8, {false, true, true}, true), true);
  EXPECT_EQ(challenge, Stats(true, 30, 31, 8, {false, true, true}, true));
  EXPECT_EQ(record.levelStatsChallenge, challenge);
  EXPECT_EQ(record.levelStats, Stats(true, 20, 21, 6, {true, true, true}, true));

  // Another normal run never touches the challenge record.
  record.Complete(Stats(true, 1, 1, 1, {true, true, true}, true), false);
  EXPECT_EQ(record.levelStatsChallenge, Stats(true, 30, 31, 8, {false, true, true}, true));
}

TEST(LevelProgress, CompleteGivesACopyOfTheMergedRecord) {
  LevelProgress record(LevelInfo(1, 1));
  LevelStats merged = record.Complete(Stats(true, 4, 4, 4, NONE, false), false);
  // The result is changed on purpose; the stored record must still hold 4 jumps.
  merged.jumps = 77;
  EXPECT_EQ(record.levelStats.jumps, 4);
  EXPECT_NE(record.levelStats, merged);
}

TEST(LevelProgress, InjectChallengeHeartsOnlyAddsToTheNormalRecord) {
  LevelProgress record(LevelInfo(1, 1));
  record.levelStats = Stats(true, 3, 3, 3, {true, false, false}, false);
  // An unfinished challenge record that holds a gem: gem 2 is carried over even though isCompleted
  // is false, and the 999 values leave the normal record's 3s alone.
  record.levelStatsChallenge = Stats(false, 999, 999, 999, {false, false, true}, false);
  record.InjectChallengeHearts();
  EXPECT_EQ(record.levelStats, Stats(true, 3, 3, 3, {true, false, true}, false));
  EXPECT_EQ(record.levelStatsChallenge.gems, (std::array<bool, 3>{false, false, true}));
}

}  // namespace
