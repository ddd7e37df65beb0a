/*
 * Gives each progress test its own data directory and lets it act on the store from both sides:
 * through ProgressLoaderSaver as the game does, and through raw slot and file access. The progress
 * store, stored settings and blueprint holder are reached through static calls and outlive a
 * single test, so SetUp and TearDown reset them. A typical test saves, tampers with the stored
 * text, calls Relaunch and then checks files, slots and captured log lines.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelJson.h"
#include "platform/FeaturesManager.h"
#include "play/ProgressJson.h"
#include "play/ProgressLoaderSaver.h"
#include "support/EngineTest.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

// A fresh user data directory (and so fresh stored settings) per test, the progress store
// forgotten before and after, every log line captured.
class ProgressTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Must come before the reload, which would otherwise read the settings from the previous
    // directory.
    engine::Paths::SetUserDataDir(data.path());
    engine::StoredSettings::Reload();
    ProgressLoaderSaver::Reset();
    BlueprintHolder::Reset();
  }
  void TearDown() override {
    ProgressLoaderSaver::Reset();
    // A static switch, put back so that a test that turns it on does not affect the next one.
    ProgressLoaderSaver::DEBUG = false;
    BlueprintHolder::Reset();
    EngineTest::TearDown();
  }

  // The feature switch off: documents go to the progress file.
  void UseProgressFile() {
    // Relaunch leaves this object alone, so file mode lasts across simulated restarts.
    auto* features = engine::GameObject::Create("Features")->AddComponent<FeaturesManager>();
    features->saveProgressToStoredSettings = false;
  }
  // As the next start of the game: nothing in memory, only what was stored.
  static void Relaunch() {
    ProgressLoaderSaver::Reset();
    engine::StoredSettings::Reload();
  }

  // The slot must be a valid index into SAVE_FILE_KEYS; it is not checked.
  static std::string Slot(int slot) {
    return engine::StoredSettings::GetString(ProgressLoaderSaver::SAVE_FILE_KEYS[slot]);
  }
  // Goes around ProgressLoaderSaver, so no backup is made of the text it replaces.
  static void SetSlot(int slot, const std::string& text) {
    engine::StoredSettings::SetString(ProgressLoaderSaver::SAVE_FILE_KEYS[slot], text);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(data.path() / name); }
  std::string Read(const std::string& name) const { return data.Read(name); }

  static LevelStats Run(float time, float realtime, int jumps, std::array<bool, 3> gems = {},
                        bool completed = true) {
    LevelStats s;
    s.isCompleted = completed;
    s.time = time;
    s.realtime = realtime;
    s.jumps = jumps;
    s.gems = gems;
    // Follows from the three gems: {true, false, false} gives false, and the default of no gems
    // does too.
    s.superGem = gems[0] && gems[1] && gems[2];
    return s;
  }
  static std::string DocumentWith(std::vector<LevelProgress> records, LevelInfo current = {1, 0}) {
    ProgressInfo doc;
    for (LevelProgress& r : records) doc.progresses.push_back(std::make_shared<LevelProgress>(r));
    doc.currentLevel = current;
    return ProgressJson::Write(doc);
  }

  // Packaged levels: `worlds` maps a world number to its level count.
  void WriteRegistry(const std::vector<std::pair<int, int>>& worlds) {
    engine::Paths::SetAssetsDir(assets.path());
    assets.Write("Blueprints/worldPackInfo.json", LevelJson::Write(WorldPackInfo{1}));
    for (auto [world, levels] : worlds) {
      std::string folder = "Blueprints/World" + LevelJson::ThreeDigits(world) + "/";
      assets.Write(folder + "worldInfo.json", LevelJson::Write(WorldInfo(world, false, true, true)));
      for (int l = 0; l < levels; ++l) {
        std::shared_ptr<Blueprint> blueprint = Blueprint::FromJson("{}");
        blueprint->levelInfo = LevelInfo(world, l);
        assets.Write(folder + "Blueprint" + LevelJson::ThreeDigits(l) + ".json", *LevelJson::Write(*blueprint));
      }
    }
    BlueprintHolder::Reset();
  }

  // Matches the exact level, not more severe ones, and any part of the message; an empty part
  // matches every message of that level.
  bool Logged(engine::LogLevel level, const std::string& part) const {
    for (const auto& e : log.entries())
      if (e.level == level && e.message.find(part) != std::string::npos) return true;
    return false;
  }
  std::string AllLogged() const {
    std::string all;
    for (const auto& e : log.entries()) all += e.message + "\n";
    return all;
  }

  // Declared before the directories, so it is destroyed after them.
  PathsGuard guard;
  TempDir data{"progress"};
  TempDir assets{"progress-assets"};
  engine::LogCapture log;
};
