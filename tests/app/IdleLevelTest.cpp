// A level left alone does nothing by itself: the spawned bubble hangs still until the first shot,
// so no packaged story level kills or wins without the player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "app/Application.h"
#include "level/BlueprintHolder.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"
#include "StoryLevels.h"

namespace {

std::string Name(const testing::TestParamInfo<LevelInfo>& info) {
  return "World" + std::to_string(info.param.worldNum) + "Level" + std::to_string(info.param.levelNum);
}

class IdleLevelTest : public testing::TestWithParam<LevelInfo> {
 protected:
  PathsGuard guard;
  TempDir dir{"idle"};
  void SetUp() override { BlueprintHolder::Reset(); }
  void TearDown() override { BlueprintHolder::Reset(); }
};

TEST_P(IdleLevelTest, FifteenSecondsWithoutAShotHaveNoDeathAndNoWin) {
  const LevelInfo level = GetParam();
  CommandLineOptions o;
  o.headless = true;
  o.seed = 3;
  o.frames = 1000;  // the level loads first; this leaves it more than 15 s of play
  o.report = (dir.path() / "report.json").string();
  o.dataDir = (dir.path() / "data").string();
  o.level = level;
  ASSERT_EQ(RunApplication(o, "mulloop"), 0);

  std::ifstream in(o.report);
  nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object()) << "no report";
  ASSERT_EQ(report["levels"].size(), 1u) << report.dump();
  const nlohmann::json& played = report["levels"][0];
  EXPECT_EQ(played["level"], std::to_string(level.worldNum) + ":" + std::to_string(level.levelNum));
  EXPECT_GE(played["time"].get<double>(), 15.0);
  EXPECT_EQ(played["shots"], 0);
  EXPECT_EQ(played["deaths"], 0) << played.dump();
  EXPECT_NE(played["result"], "win") << played.dump();
  EXPECT_EQ(report["sounds"].value("bub_spawn", 0), 1) << report["sounds"].dump();
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
}

INSTANTIATE_TEST_SUITE_P(Packaged, IdleLevelTest, testing::ValuesIn(PackagedStoryLevels()), Name);

}  // namespace
