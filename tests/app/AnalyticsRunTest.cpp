/*
 * Plays the story headless through RunApplication, then checks two files of that run against each
 * other: the JSON report and the analytics log. Expected entries are built from the report's
 * levels and logged ones from the log's lines, and both lists must match in order, so a missing,
 * extra or swapped event fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "level/BlueprintHolder.h"
#include "platform/AnalyticsService.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// "1:4" -> 104, as the analytics number a level.
int LevelIndex(const std::string& level) {
  size_t colon = level.find(':');
  return std::stoi(level.substr(0, colon)) * 100 + std::stoi(level.substr(colon + 1));
}

// A whole autoplayed story leaves one start and one completion line per level in the data dir.
TEST(AnalyticsRunTest, AutoplayLogsEveryLevelStartAndCompletion) {
  PathsGuard guard;
  TempDir dir{"analytics-run"};
  BlueprintHolder::Reset();
  CommandLineOptions o;
  o.headless = true;
  o.autoplay = true;
  o.report = (dir.path() / "report.json").string();
  o.dataDir = (dir.path() / "data").string();
  ASSERT_EQ(RunApplication(o, "mulloop"), 0);
  BlueprintHolder::Reset();

  std::ifstream reportFile(o.report);
  // With exceptions off, a missing or broken report parses to a discarded value and fails the
  // check below instead of throwing.
  json report = json::parse(reportFile, nullptr, false);
  ASSERT_TRUE(report.is_object());
  ASSERT_GE(report["levels"].size(), 16u);

  std::vector<std::string> expected;
  for (const json& l : report["levels"]) {
    ASSERT_EQ(l["result"], "win") << l.dump();
    int index = LevelIndex(l["level"].get<std::string>());
    expected.push_back("level_start " + std::to_string(index) + " story");
    // Level "1:4" won with 2 deaths and 9 shots gives "level_start 104 story" and "level_complete
    // 104 story deaths 2 jumps 9"; the report's shots are the log's jumps.
    expected.push_back("level_complete " + std::to_string(index) + " story deaths " + std::to_string(l["deaths"].get<int>()) +
                       " jumps " + std::to_string(l["shots"].get<int>()));
  }
  std::vector<std::string> logged;
  std::ifstream in(dir.path() / "data" / AnalyticsService::FILE_NAME);
  ASSERT_TRUE(in.good()) << "no analytics log in the data dir";
  for (std::string line; std::getline(in, line);) {
    json j = json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    std::string entry = j["event"].get<std::string>() + " " + std::to_string(j["level"].get<int>()) + " " +
                        j["data"]["mode"].get<std::string>();
    // Only completions are compared with their counts; a start entry ends after the mode.
    if (j["event"] == "level_complete")
      entry += " deaths " + std::to_string(j["data"]["deaths"].get<int>()) + " jumps " +
               std::to_string(j["data"]["jumps"].get<int>());
    logged.push_back(entry);
  }
  EXPECT_EQ(logged, expected);
}

}  // namespace
