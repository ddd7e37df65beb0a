// Every packaged story level comes with a recorded solution; replaying it must win, and the gem
// run must win with all three gems. The fewest-shots run is the level's par: its shot count is
// stored beside it and must be what the replay takes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/GameLoop.h"
#include "platform/FeaturesManager.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "level/BlueprintHolder.h"
#include "level/LevelJson.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"
#include "BuildPaths.h"
#include "StoryLevels.h"

namespace {

// Root of the packaged assets in the source tree. The helpers below build paths from it to the
// recordings and pars, so the tests read those files in place, while reports and player data go to
// temporary directories.
const std::filesystem::path ASSETS = MULLOOP_SOURCE_ASSETS;

// One test parameter. allGems picks the recording and also the checks: a gem run must report 3
// gems, the other run must match the level's par.
struct Solution {
  LevelInfo level;
  std::filesystem::path file;
  bool allGems;
};

std::vector<LevelInfo> StoryLevels() { return PackagedStoryLevels(); }

// Numbers are padded to three digits: level 1:0 gives World001/Level000.replay, and
// World001/Level000.gems.replay for the gem run.
std::filesystem::path SolutionFile(LevelInfo level, bool allGems) {
  return ASSETS / "Solutions" / ("World" + LevelJson::ThreeDigits(level.worldNum)) /
         ("Level" + LevelJson::ThreeDigits(level.levelNum) + (allGems ? ".gems" : "") + ".replay");
}

// There is one par per level and no gem variant, because only the fewest-shots run is measured
// against it.
std::filesystem::path ParFile(LevelInfo level) {
  return ASSETS / "Solutions" / ("World" + LevelJson::ThreeDigits(level.worldNum)) /
         ("Level" + LevelJson::ThreeDigits(level.levelNum) + ".par.json");
}

// Lists two runs per level without looking at the disk, so a recording that is absent becomes a
// failing test instead of a test that silently does not exist.
std::vector<Solution> Solutions() {
  std::vector<Solution> out;
  for (LevelInfo level : StoryLevels())
    for (bool gems : {false, true}) out.push_back({level, SolutionFile(level, gems), gems});
  return out;
}

// GoogleTest needs unique names without punctuation, so the colon of 1:0 cannot be used. The
// suffix separates the two runs of a level: World1Level0 and World1Level0AllGems.
std::string Name(const testing::TestParamInfo<Solution>& info) {
  return "World" + std::to_string(info.param.level.worldNum) + "Level" + std::to_string(info.param.level.levelNum) +
         (info.param.allGems ? "AllGems" : "");
}

class SolutionsTest : public testing::TestWithParam<Solution> {
 protected:
  PathsGuard guard;
  TempDir dir{"solutions"};
  // The holder is static and outlives the fixture. Resetting it on both sides separates this run
  // from its neighbours, even when an ASSERT ends the test early.
  void SetUp() override { BlueprintHolder::Reset(); }
  void TearDown() override { BlueprintHolder::Reset(); }
};

TEST_P(SolutionsTest, ReplayingTheSolutionWins) {
  const Solution& s = GetParam();
  ASSERT_TRUE(std::filesystem::exists(s.file)) << s.file << " is missing: run tools/solve.sh";
  CommandLineOptions o;
  o.headless = true;
  o.replay = s.file.string();
  o.report = (dir.path() / "report.json").string();
  o.dataDir = (dir.path() / "data").string();
  o.level = s.level;
  ASSERT_EQ(RunApplication(o, "mulloop"), 0);

  std::ifstream in(o.report);
  // With exceptions off, an absent or broken report parses to a discarded value, which the
  // is_object check below turns into a plain failure.
  nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object()) << "no report";
  // Must come before levels[0] is taken. A report without the key fails here too, since looking it
  // up yields null, which counts as empty.
  ASSERT_FALSE(report["levels"].empty());
  const nlohmann::json& first = report["levels"][0];
  EXPECT_EQ(first["level"], std::to_string(s.level.worldNum) + ":" + std::to_string(s.level.levelNum));
  EXPECT_EQ(first["result"], "win");
  if (s.allGems) { EXPECT_EQ(first["gems"], 3); }
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();

  if (!s.allGems) {
    std::ifstream parIn(ParFile(s.level));
    nlohmann::json par = nlohmann::json::parse(parIn, nullptr, false);
    ASSERT_TRUE(par.is_object()) << ParFile(s.level) << " is missing or broken: run tools/solve.sh";
    // Checked before get<int>, which would throw on a string and cut a fraction down to a whole
    // number.
    ASSERT_TRUE(par["shots"].is_number_integer());
    EXPECT_GE(par["shots"].get<int>(), 1);
    EXPECT_EQ(first["shots"], par["shots"]) << "the par is not what the fewest-shots solution takes";
    EXPECT_GT(par["tries"].get<long long>(), 0);
    EXPECT_TRUE(par["solver"].is_object());
  }
}

INSTANTIATE_TEST_SUITE_P(Packaged, SolutionsTest, testing::ValuesIn(Solutions()), Name);

}  // namespace

namespace {

// The story plays through: each level reached from the one before, fed its solution; with the
// Valentine's switch on, their world follows the story's.
class AutoplayTest : public testing::TestWithParam<bool> {};

TEST_P(AutoplayTest, TheStoryWorldsPlayThroughFromTheirSolutions) {
  const bool valentines = GetParam();
  {
    PathsGuard guard;
    TempDir dir{"autoplay"};
    BlueprintHolder::Reset();
    CommandLineOptions o;
    o.headless = true;
    o.autoplay = true;
    if (valentines) o.features = {{"enableValentinesLevels", true}};
    o.report = (dir.path() / "report.json").string();
    o.dataDir = (dir.path() / "data").string();
    // The exit code is kept and asserted only after the overrides are cleared; an ASSERT placed
    // here would return early and leave them set.
    int exitCode = RunApplication(o, "mulloop");
    // The run's switches stay with the process: later tests start from the shipped ones.
    FeaturesManager::SetOverrides({});
    ASSERT_EQ(exitCode, 0);
    BlueprintHolder::Reset();

    // The expected order of play. The overrides are gone by now, so the run's features are passed
    // in explicitly.
    std::vector<LevelInfo> levels;
    for (LevelInfo level : StoryLevels())
      if (!FeaturesManager::IsSwitchedOff(level, o.features)) levels.push_back(level);
    // The closing levels are the story's; the Valentine's only come with their switch.
    auto has = [&](LevelInfo level) { return std::find(levels.begin(), levels.end(), level) != levels.end(); };
    // The expected list comes from the game's own switch logic, so a mistake there could agree
    // with the report. These fixed levels check the list itself.
    EXPECT_TRUE(has(LevelInfo(6, 0)) && has(LevelInfo(6, 1)));
    EXPECT_EQ(has(LevelInfo(10, 0)), valentines);

    std::ifstream in(o.report);
    nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_object());
    // Fatal on a mismatch, so the loop below compares level by level over equal lengths.
    ASSERT_EQ(report["levels"].size(), levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
      const nlohmann::json& l = report["levels"][i];
      EXPECT_EQ(l["level"], std::to_string(levels[i].worldNum) + ":" + std::to_string(levels[i].levelNum));
      EXPECT_EQ(l["playType"], "story");
      EXPECT_EQ(l["result"], "win") << l.dump();
    }
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Switch, AutoplayTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "ValentinesOn" : "StoryOnly"; });

}  // namespace

namespace {

// A win is kept: the next start of the game continues with the level after it.
TEST(ProgressAcrossRestartsTest, TheNextStartContinuesAfterTheWonLevel) {
  PathsGuard guard;
  TempDir dir{"restart"};
  BlueprintHolder::Reset();
  CommandLineOptions won;
  won.headless = true;
  won.replay = SolutionFile(LevelInfo(1, 0), false).string();
  won.dataDir = (dir.path() / "data").string();
  ASSERT_EQ(RunApplication(won, "mulloop"), 0);

  CommandLineOptions next;
  next.headless = true;
  next.seed = 1;
  // The shared data directory makes this a second start for the same player.
  next.dataDir = won.dataDir;
  // Started by hand instead of through RunApplication, so the test can stop after a set number of
  // frames and inspect the game before it shuts down.
  InitializeGame(next, "mulloop");
  SetUpHeadless(540, 960, 150);
  GameLoop loop;
  for (int i = 0; i < 30; ++i) loop.Frame();
  // Read while the game is still up. EXPECT rather than ASSERT lets a failure still reach the
  // shutdown and reset below.
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, 1));
  EXPECT_TRUE(ProgressLoaderSaver::GetLevelProgress(LevelInfo(1, 0))->levelStats.isCompleted);
  ShutdownGame();
  BlueprintHolder::Reset();
}

}  // namespace
