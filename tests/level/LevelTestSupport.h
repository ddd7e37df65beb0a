/*
 * Gives tests that read and write level files a private pair of directories, with helpers to fill
 * them and to read them back. Construction remembers the global paths and the copy mode, points
 * the paths at temporary directories and resets BlueprintHolder; destruction undoes this. A test
 * writes packaged resources below `assets` and player files below `userData`, runs the code under
 * test, then looks at the stored files and the captured log. Packaged and player files follow
 * different naming schemes, so each has its own helpers.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelJson.h"
#include "level/LevelLoaderSaver.h"
#include "platform/FeaturesManager.h"
#include "support/TempDir.h"

// A fresh assets directory and user data directory for each test, the registry forgotten before
// and after, and every log line captured.
class LevelFilesTest : public ::testing::Test {
 protected:
  // Members are initialized in the order of their declaration, so the old settings are read before
  // the body replaces the paths. The reset comes last, when the new directories are already in
  // force.
  LevelFilesTest()
      : _savedUserData(engine::Paths::UserDataDir()),
        _savedAssets(engine::Paths::AssetsDir()),
        _savedMode(FeaturesManager::disableCopyLevelsToLocalStorage),
        assets("level-assets"),
        userData("level-userdata") {
    engine::Paths::SetAssetsDir(assets.path());
    engine::Paths::SetUserDataDir(userData.path());
    BlueprintHolder::Reset();
  }
  // The reset runs while the temporary directories are still set. The body finishes before the
  // members are destroyed, so the global paths no longer point at the temporary directories when
  // those objects go.
  ~LevelFilesTest() override {
    BlueprintHolder::Reset();
    FeaturesManager::disableCopyLevelsToLocalStorage = _savedMode;
    engine::Paths::SetUserDataDir(_savedUserData);
    engine::Paths::SetAssetsDir(_savedAssets);
  }

 private:
  std::filesystem::path _savedUserData;
  std::filesystem::path _savedAssets;
  // The constructor saves this mode without changing it; a test may switch it freely, and the
  // destructor puts it back.
  bool _savedMode;

 protected:
  TempDir assets;
  TempDir userData;
  engine::LogCapture log;

  static std::string Three(int n) { return LevelJson::ThreeDigits(n); }

  // A blueprint's JSON with the given identity, timestamp and tiles.
  struct TileSpec {
    BlockType type;
    float x, y;
  };
  static std::string BlueprintJson(LevelInfo info, std::int64_t lastModified = 0,
                                   std::vector<TileSpec> tiles = {}, std::string title = "") {
    // Parsing an empty object gives a blueprint with whatever values the reader uses for absent
    // keys; only the fields set below differ from that. Tiles get no rotation.
    std::shared_ptr<Blueprint> blueprint = Blueprint::FromJson("{}");
    for (const TileSpec& t : tiles)
      blueprint->tileDataList.push_back(std::make_shared<TileData>(t.type, engine::Vector2{t.x, t.y}, 0.0f));
    blueprint->levelInfo = info;
    blueprint->blueprintInfo.lastModified = lastModified;
    blueprint->blueprintInfo.title = std::move(title);
    return *LevelJson::Write(*blueprint);
  }

  // Packaged resources.
  void WritePackInfo(std::int64_t modified) {
    assets.Write("Blueprints/worldPackInfo.json", LevelJson::Write(WorldPackInfo{modified}));
  }
  // The folder number is separate from the world number inside `info`, so a test can make the two
  // disagree.
  void WritePackagedWorldInfo(int folder, const WorldInfo& info) {
    assets.Write("Blueprints/World" + Three(folder) + "/worldInfo.json", LevelJson::Write(info));
  }
  // `name` comes without its extension, and `json` is written as given, so it may also be text
  // that does not parse.
  void WritePackagedLevel(int folder, const std::string& name, const std::string& json) {
    assets.Write("Blueprints/World" + Three(folder) + "/" + name + ".json", json);
  }
  // A packaged world with `levels` levels titled "P<world>.<level>", all stamped `modified`.
  void WritePackagedWorld(int world, int levels, std::int64_t modified, bool custom = false) {
    WritePackagedWorldInfo(world, WorldInfo(world, custom, true, true));
    for (int l = 0; l < levels; ++l)
      WritePackagedLevel(world, "Level" + std::to_string(l),
                         BlueprintJson(LevelInfo(world, l), modified,
                                       {{BlockType::start, 0.5f, 0.5f}},
                                       "P" + std::to_string(world) + "." + std::to_string(l)));
  }

  // User data directory files.
  std::filesystem::path LevelFile(int world, int level) const {
    return userData.path() / ("World" + Three(world)) / ("Blueprint" + Three(level) + ".json");
  }
  void WriteUserLevel(int world, int level, const std::string& json) {
    userData.Write(std::filesystem::path("World" + Three(world)) / ("Blueprint" + Three(level) + ".json"), json);
  }
  // The identity inside the file matches its place on disk. For a file whose content disagrees
  // with its name, pass the JSON to the other overload.
  void WriteUserLevel(int world, int level, const std::string& title, std::int64_t lastModified) {
    WriteUserLevel(world, level, BlueprintJson(LevelInfo(world, level), lastModified, {}, title));
  }
  // Here the folder follows from info.worldNum, so the two always agree.
  void WriteUserWorldInfo(const WorldInfo& info) {
    userData.Write(std::filesystem::path("World" + Three(info.worldNum)) / "worldInfo.json",
                   LevelJson::Write(info));
  }
  // The title stored in a user level file, or "<missing>"/"<bad>".
  std::string StoredTitle(int world, int level) const {
    if (!std::filesystem::exists(LevelFile(world, level))) return "<missing>";
    // TempDir is addressed by paths relative to it, so the directory is taken off again.
    // lexically_relative works on the text of the path and does not touch the disk.
    auto blueprint = Blueprint::FromJson(userData.Read(LevelFile(world, level).lexically_relative(userData.path())));
    return blueprint ? blueprint->blueprintInfo.title : "<bad>";
  }
  // Empty when the content does not parse. Unlike StoredTitle, it does not check for the file
  // first, so call it for a level that should exist.
  std::optional<LevelInfo> StoredLevelInfo(int world, int level) const {
    auto blueprint = Blueprint::FromJson(userData.Read(LevelFile(world, level).lexically_relative(userData.path())));
    if (!blueprint) return std::nullopt;
    return blueprint->levelInfo;
  }

  bool Logged(engine::LogLevel level, const std::string& message) const {
    return log.Contains(level, message);
  }
  size_t CountLogged(const std::string& message) const {
    size_t n = 0;
    // Adds 1 for each entry whose whole text equals `message`, whatever its level.
    for (const auto& e : log.entries()) n += e.message == message;
    return n;
  }
  std::string AllLogged() const {
    std::string all;
    for (const auto& e : log.entries()) all += e.message + "\n";
    return all;
  }
};
