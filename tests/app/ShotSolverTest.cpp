#include "app/solver/ShotSolver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "app/ReplayTestSupport.h"
#include "app/solver/LevelDistance.h"
#include "level/LevelMap.h"

namespace {

TEST(LevelDistanceTest, WalksOpenCellsAroundWallsAndCountsLocksDear) {
  // Rows from the top; the bottom-left cell is (0, 0).
  auto blueprint = LevelMap::MakeBlueprint({
      "#######",
      "#..#..#",
      "#..#..#",
      "#..L..#",
      "#######",
  });
  LevelDistance distance(*blueprint, {0, 0});
  std::vector<int> field = distance.From({{1.5f, 3.5f}});
  struct Case {
    engine::Vector2 at;
    int expected;
  };
  const Case cases[] = {
      {{1.5f, 3.5f}, 0},                          // the target
      {{2.5f, 3.5f}, 2},                          // a straight step
      {{2.5f, 2.5f}, 3},                          // a diagonal one
      {{3.5f, 3.5f}, LevelDistance::UNREACHABLE},  // inside a wall
      {{4.5f, 1.5f}, 3 + 8 + 3},                  // through the lock, diagonally in and out
      {{40, 40}, LevelDistance::UNREACHABLE},     // off the level
  };
  for (const Case& c : cases) EXPECT_EQ(distance.At(field, c.at), c.expected) << c.at.x << "," << c.at.y;
}

// A turning block in a thorn divider is the way through it: the bubble stuck under it is swung on top.
TEST(LevelDistanceTest, ATurningBlockLeadsThroughTheWallItSitsIn) {
  auto blueprint = LevelMap::MakeBlueprint({
      "#####",
      "#...#",
      "#XRX#",
      "#...#",
      "#####",
  });
  LevelDistance distance(*blueprint, {0, 0});
  std::vector<int> field = distance.From({{2.5f, 3.5f}});
  EXPECT_EQ(distance.At(field, {2.5f, 1.5f}), 8 + 2);
  EXPECT_EQ(distance.At(field, {1.5f, 2.5f}), LevelDistance::UNREACHABLE);  // the thorns stay shut
}

TEST(LevelDistanceTest, PadsAndPinwheelsAreNoWalls) {
  // A pad holds the bubble at its centre, so the way on goes through it; a pinwheel is scenery.
  for (const char* cell : {"o", "r", "n", "W"}) {
    auto blueprint = LevelMap::MakeBlueprint({
        "#####",
        std::string("#.") + cell + ".#",
        "#####",
    });
    LevelDistance distance(*blueprint, {0, 0});
    std::vector<int> field = distance.From({{1.5f, 1.5f}});
    EXPECT_EQ(distance.At(field, {2.5f, 1.5f}), 2) << cell;
    EXPECT_EQ(distance.At(field, {3.5f, 1.5f}), 4) << cell;
  }
}

class ShotSolverTest : public ReplayGameTest {
 protected:
  ShotSolver::Options Small(bool allGems) const {
    ShotSolver::Options o;
    o.level = LevelInfo(0, 0);
    o.allGems = allGems;
    o.maxShots = 4;
    o.beamWidth = 6;
    o.directions = 24;
    o.jobs = 4;
    o.assetsDir = assets();
    return o;
  }
  // Replays a found solution the way CI does and gives its report.
  nlohmann::json Replay(const ReplayFile& file) {
    std::filesystem::path path = dir.path() / "found.replay";
    EXPECT_TRUE(file.Save(path));
    CommandLineOptions o;
    o.headless = true;
    o.replay = path.string();
    o.assetsDir = assets().string();
    o.dataDir = (dir.path() / "replay-data").string();
    o.report = (dir.path() / "report.json").string();
    EXPECT_EQ(RunApplication(o, "mulloop"), 0);
    std::ifstream in(o.report);
    return nlohmann::json::parse(in, nullptr, false);
  }
};

// A gem off the straight way up: the fewest shots go straight to the goal, the gem run detours.
const std::vector<std::string> GEM_ASIDE = {
    "#########",
    "#...E...#",
    "#.......#",
    "#G......#",
    "#.......#",
    "#...S...#",
    "#########",
};

TEST_F(ShotSolverTest, FindsTheOneShotWinAndItReplays) {
  DrawLevel(0, GEM_ASIDE);
  ShotSolver::Result r = ShotSolver::Solve(Small(false));
  ASSERT_TRUE(r.replay.has_value()) << r.message;
  EXPECT_EQ(r.shots, 1);
  ASSERT_EQ(r.replay->segments.size(), 1u);
  EXPECT_EQ(r.replay->segments[0].playType, PlayType::story);
  EXPECT_EQ(r.replay->segments[0].invert, 0);
  nlohmann::json report = Replay(*r.replay);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["levels"][0]["result"], "win");
  EXPECT_EQ(report["levels"][0]["shots"], 1);
}

TEST_F(ShotSolverTest, TheGemRunCollectsEveryGemOutsideTheStory) {
  DrawLevel(0, GEM_ASIDE);
  ShotSolver::Result r = ShotSolver::Solve(Small(true));
  ASSERT_TRUE(r.replay.has_value()) << r.message;
  EXPECT_GT(r.shots, 1);
  EXPECT_EQ(r.gems, 1);
  EXPECT_EQ(r.replay->segments[0].playType, PlayType::replay);
  nlohmann::json report = Replay(*r.replay);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["levels"][0]["playType"], "replay");
  EXPECT_EQ(report["levels"][0]["result"], "win");
  EXPECT_EQ(report["levels"][0]["gems"], 1);
}

TEST_F(ShotSolverTest, ALevelThatIsNotThereIsReported) {
  DrawLevel(0, GEM_ASIDE);
  ShotSolver::Options o = Small(false);
  o.level = LevelInfo(0, 5);
  ShotSolver::Result r = ShotSolver::Solve(o);
  EXPECT_FALSE(r.replay.has_value());
  EXPECT_FALSE(r.message.empty());
}

}  // namespace
