/*
 * Drives the analytics manager through its level, death and screen handlers and reads back the log
 * it leaves in a temporary data directory. The manager is created in SetUp, and Lines() turns the
 * log into JSON values without their time stamps, so that tests can compare whole entries. The
 * remaining tests cover appending to an existing log, the player's opt-out and the change to a
 * fresh file when the log is full.
 */
#include "platform/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "platform/AnalyticsService.h"
#include "support/EngineTest.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

using namespace engine;
using nlohmann::json;

namespace {

class AnalyticsManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The data directory has to be redirected before the settings are reloaded, so that the reload
    // works against the temporary directory.
    Paths::SetUserDataDir(_data.path());
    StoredSettings::Reload();
    _manager = GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
  }
  // Each line of the log, parsed; the time stamps are checked and then dropped.
  std::vector<json> Lines() {
    std::vector<json> lines;
    std::istringstream in(_data.Read(AnalyticsService::FILE_NAME));
    static const std::regex ISO(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::string line; std::getline(in, line);) {
      // With exceptions turned off, a malformed line gives a discarded value instead of a throw,
      // so the expectation below can print the offending text.
      json j = json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << line;
      EXPECT_TRUE(j.contains("time") && std::regex_match(j["time"].get<std::string>(), ISO)) << line;
      j.erase("time");
      lines.push_back(j);
    }
    return lines;
  }

  PathsGuard _guard;
  TempDir _data{"analytics"};
  AnalyticsManager* _manager = nullptr;
};

// Level ids are world * 100 + level, so (1, 4) becomes 104 and (2, 0) becomes 200. The last
// argument picks the mode: 0 story, 1 replay, 2 challenge. The three deaths belong to the first
// level only; starting the second sets the count back to 0.
TEST_F(AnalyticsManagerTest, LevelsAndScreensAreLoggedOneLineEach) {
  EXPECT_EQ(AnalyticsManager::instance, _manager);
  _manager->HandleStartNewLevel(LevelInfo(1, 4), 0);
  for (int i = 0; i < 3; ++i) _manager->HandleDie();
  _manager->HandleCompleteLevel(LevelInfo(1, 4), 12.5f, 14.25f, 7, 2);
  _manager->HandleStartNewLevel(LevelInfo(2, 0), 1);
  _manager->HandleCompleteLevel(LevelInfo(2, 0), 3.0f, 3.5f, 1, 1);
  _manager->ScreenEvent("zidi");
  // The float arguments are exactly representable in binary, so they equal the parsed doubles
  // without a tolerance.
  std::vector<json> expected = {
      {{"event", "level_start"}, {"level", 104}, {"data", {{"mode", "story"}}}},
      {{"event", "level_complete"}, {"level", 104},
       {"data", {{"mode", "challenge"}, {"deaths", 3}, {"time", 12.5}, {"realTime", 14.25}, {"jumps", 7}}}},
      {{"event", "level_start"}, {"level", 200}, {"data", {{"mode", "replay"}}}},
      {{"event", "level_complete"}, {"level", 200},
       {"data", {{"mode", "replay"}, {"deaths", 0}, {"time", 3.0}, {"realTime", 3.5}, {"jumps", 1}}}},
      {{"event", "screen_visit"}, {"screen", "zidi"}},
  };
  EXPECT_EQ(Lines(), expected);
}

TEST_F(AnalyticsManagerTest, TheLogIsAppendedToAndNeverSentAnywhere) {
  // The seeded line ends in a newline; without it the appended entry would run on from it and
  // neither would parse.
  _data.Write(AnalyticsService::FILE_NAME, "{\"time\":\"2020-01-01T00:00:00.000Z\",\"event\":\"screen_visit\",\"screen\":\"old\"}\n");
  _manager->ScreenEvent("settings");
  std::vector<json> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["screen"], "old");
  EXPECT_EQ(lines[1]["screen"], "settings");
}

TEST_F(AnalyticsManagerTest, NothingIsWrittenWhileThePlayerOptsOut) {
  // The manager already exists when the setting changes, so the opt-out has to be looked up per
  // event. Events dropped meanwhile are not caught up on later: only "stats" appears.
  StoredSettings::SetInt("FacebookOptOut", 1);
  _manager->HandleStartNewLevel(LevelInfo(1, 0), 0);
  _manager->ScreenEvent("credits");
  EXPECT_FALSE(std::filesystem::exists(AnalyticsService::LogPath()));
  StoredSettings::SetInt("FacebookOptOut", 0);
  _manager->ScreenEvent("stats");
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]["screen"], "stats");
}

TEST_F(AnalyticsManagerTest, AFullLogStartsAfreshKeepingOneOldFile) {
  // The log is filled to exactly the limit, which is already enough for the next event to move it
  // aside. The filler is not JSON, so if it stayed in the current log, Lines() would report it.
  _data.Write(AnalyticsService::FILE_NAME, std::string(AnalyticsService::MAX_FILE_BYTES, 'x'));
  _manager->ScreenEvent("comic");
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(_data.Read(AnalyticsService::OLD_FILE_NAME).size(), AnalyticsService::MAX_FILE_BYTES);
}

}  // namespace
