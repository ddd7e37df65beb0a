// The real game started headless on real data directories: what a player's files look like
// after a run that met damaged or unusual data.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/ReplayTestSupport.h"
#include "engine/core/Log.h"
#include "play/ProgressJson.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

class SaveDataGameTest : public ReplayGameTest {
 protected:
  // The packaged levels of world 1, with the world's header.
  void CopyWorldOne() {
    fs::path from = fs::path(MULLOOP_SOURCE_ASSETS) / "Blueprints" / "World001";
    fs::path to = assets() / "Blueprints" / "World001";
    fs::create_directories(to);
    for (const fs::directory_entry& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
  }

  // The stored progress of slot 0 as the data dir holds it after the run.
  std::optional<ProgressInfo> StoredProgress() const {
    nlohmann::json settings = nlohmann::json::parse(dir.Read(data() / "settings.json"), nullptr, false);
    if (!settings.is_object() || !settings.contains("Progress") || !settings["Progress"].is_string())
      return std::nullopt;
    return ProgressJson::Read(settings["Progress"].get<std::string>());
  }
};

TEST_F(SaveDataGameTest, StrayFilesBesideThePackagedLevelsAreNoLevels) {
  CopyWorldOne();
  fs::path world = assets() / "Blueprints" / "World001";
  fs::copy_file(world / "Blueprint003.json", world / "Blueprint003.json.bak");
  dir.Write(world / "README.md", "# world one");
  dir.Write(world / ".DS_Store", std::string("\0\0\0\1Bud1", 8));

  // Winning the last level of the world: story play stays on it, there is no level after it.
  CommandLineOptions o = Options(LevelInfo(1, 15));
  o.replay = (fs::path(MULLOOP_SOURCE_ASSETS) / "Solutions" / "World001" / "Level015.replay").string();
  engine::LogCapture log;
  ASSERT_EQ(RunApplication(o, "mulloop"), 0);
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), 16);
  EXPECT_EQ(log.Count(LogLevel::error), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::warning, "Ignored files that are not levels in Blueprints/World001: "
                                              ".DS_Store, Blueprint003.json.bak, README.md"));
  std::optional<ProgressInfo> progress = StoredProgress();
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->currentLevel, LevelInfo(1, 15));
  bool won = false;
  for (const auto& record : progress->progresses) {
    EXPECT_LT(record->levelInfo.levelNum, 16);
    won = won || (record->levelInfo == LevelInfo(1, 15) && record->levelStats.isCompleted);
  }
  EXPECT_TRUE(won);
}

}  // namespace
