// The real game started headless on real data directories: what a player's files look like
// after a run that met damaged or unusual data.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/ReplayTestSupport.h"
#include "engine/core/Log.h"
#include "level/Blueprint.h"
#include "level/LevelJson.h"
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

  // Plays the packaged solution of level 1:`level` in the real game.
  void Win(int level) {
    CommandLineOptions o = Options(LevelInfo(1, level));
    o.replay = (fs::path(MULLOOP_SOURCE_ASSETS) / "Solutions" / "World001" /
                ("Level" + LevelJson::ThreeDigits(level) + ".replay"))
                   .string();
    ASSERT_EQ(RunApplication(o, "mulloop"), 0);
  }
  nlohmann::json StoredSettings() const {
    return nlohmann::json::parse(dir.Read(data() / "settings.json"), nullptr, false);
  }
  bool Completed(LevelInfo level) const {
    std::optional<ProgressInfo> progress = StoredProgress();
    if (!progress) return false;
    for (const auto& record : progress->progresses)
      if (record->levelInfo == level) return record->levelStats.isCompleted;
    return false;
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

TEST_F(SaveDataGameTest, ADamagedByteInTheSettingsCostsOnlyItsOwnKey) {
  CopyWorldOne();
  Win(0);
  nlohmann::json settings = StoredSettings();
  ASSERT_TRUE(settings.is_object());
  settings["music"] = 40.0;
  settings["effects"] = 25.0;
  settings["timer"] = 1;
  std::string text = settings.dump(2);
  // The comma after the effects volume turns into a semicolon.
  size_t at = text.find("\"effects\": 25.0,");
  ASSERT_NE(at, std::string::npos);
  text[at + std::string("\"effects\": 25.0").size()] = ';';
  dir.Write(data() / "settings.json", text);

  engine::LogCapture log;
  Win(1);
  EXPECT_EQ(dir.Read(data() / "settings.json.corrupt"), text) << "the damaged file as it was";
  nlohmann::json now = StoredSettings();
  EXPECT_EQ(now.value("music", 0.0), 40.0);
  EXPECT_EQ(now.value("timer", 0), 1);
  EXPECT_FALSE(now.contains("effects"));
  // The newest progress, not the backup one save older: both levels are won.
  EXPECT_TRUE(Completed(LevelInfo(1, 0)));
  EXPECT_TRUE(Completed(LevelInfo(1, 1)));
  EXPECT_FALSE(log.ContainsSubstring("restored from backup"));
  EXPECT_TRUE(log.ContainsSubstring("Stored settings could not be read (not valid JSON); " +
                                    std::to_string(settings.size() - 1) + " keys recovered"));
}

TEST_F(SaveDataGameTest, SettingsNestedTooDeepDoNotCrashTheStart) {
  CopyWorldOne();
  const std::string text = "{\n  \"music\": 40.0,\n  \"x\": " + std::string(100000, '[') +
                           std::string(100000, ']') + "\n}";
  dir.Write(data() / "settings.json", text);
  Win(0);
  EXPECT_EQ(StoredSettings().value("music", 0.0), 40.0);
  EXPECT_FALSE(StoredSettings().contains("x"));
  EXPECT_TRUE(Completed(LevelInfo(1, 0)));
  EXPECT_EQ(dir.Read(data() / "settings.json.corrupt"), text);
}

TEST_F(SaveDataGameTest, AnUnknownBlockIsSkippedInPlayAndSavedBackUnchanged) {
  CopyWorldOne();
  // Level 1:0 with one tile of a kind this version does not know, on the cell of its first tile.
  fs::path file = assets() / "Blueprints" / "World001" / "Blueprint000.json";
  nlohmann::ordered_json level = nlohmann::ordered_json::parse(dir.Read(file));
  nlohmann::ordered_json unknown = level["tileDataList"][0];
  unknown["blockType"] = 77;
  unknown["localRotation"] = 90.0;
  level["tileDataList"].push_back(unknown);
  dir.Write(file, level.dump());

  engine::LogCapture log;
  Win(0);  // the packaged solution still wins: nothing was built for the unknown tile
  EXPECT_TRUE(Completed(LevelInfo(1, 0)));
  EXPECT_EQ(log.Count(LogLevel::error), 0u);
  size_t last = level["tileDataList"].size() - 1;
  EXPECT_TRUE(log.Contains(LogLevel::warning, "Level Blueprints/World001/Blueprint000: tileDataList[" +
                                                  std::to_string(last) +
                                                  "].blockType: block type 77 is not one of 0 to 29; kept as "
                                                  "an unknown block"));

  // Saving the level keeps the tile as it was read.
  std::shared_ptr<Blueprint> held = BlueprintHolder::GetBlueprint(LevelInfo(1, 0));
  ASSERT_TRUE(held);
  ASSERT_TRUE(held->SaveToFile());
  nlohmann::ordered_json saved =
      nlohmann::ordered_json::parse(dir.Read(data() / "World001" / "Blueprint000.json"), nullptr, false);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["tileDataList"].size(), level["tileDataList"].size());
  EXPECT_EQ(saved["tileDataList"].back(), unknown);
}

}  // namespace
