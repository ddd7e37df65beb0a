/*
 * Gives tests real packaged worlds on disk without touching the game's own. The constructor works
 * on a temporary copy of the assets, and AddWorld then writes worlds into it one at a time.
 * BlueprintHolder is reset at both ends, so levels loaded before or during a test do not carry
 * over.
 */
#pragma once
#include <filesystem>
#include <string>

#include "engine/storage/Paths.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelJson.h"
#include "level/WorldInfo.h"
#include "level/WorldPackInfo.h"
#include "play/CurrentLevel.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

// A registry of packaged worlds in a fresh assets directory, forgotten again afterwards.
class LevelRegistry {
 public:
  LevelRegistry() : _assets("levelplay-assets"), _userData("levelplay-userdata") {
    // The game's own assets (characters, emoji sequences...) with the packaged worlds swapped out.
    std::filesystem::copy(engine::Paths::AssetsDir(), _assets.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(_assets.path() / "Blueprints");
    // Switched only after the copy, which reads from the directory that was current until now.
    engine::Paths::SetAssetsDir(_assets.path());
    engine::Paths::SetUserDataDir(_userData.path());
    BlueprintHolder::Reset();
    _assets.Write("Blueprints/worldPackInfo.json", LevelJson::Write(WorldPackInfo{1}));
  }
  ~LevelRegistry() { BlueprintHolder::Reset(); }

  void AddWorld(int world, int levels, bool hasStory = true) {
    std::string folder = "Blueprints/World" + LevelJson::ThreeDigits(world) + "/";
    _assets.Write(folder + "worldInfo.json", LevelJson::Write(WorldInfo(world, false, true, hasStory)));
    // Levels count from 0: AddWorld(1, 3) writes levels 0, 1 and 2.
    for (int l = 0; l < levels; ++l) {
      std::shared_ptr<Blueprint> blueprint = Blueprint::FromJson("{}");
      blueprint->levelInfo = LevelInfo(world, l);
      _assets.Write(folder + "Level" + std::to_string(l) + ".json", *LevelJson::Write(*blueprint));
    }
  }

 private:
  // Declared first and so destroyed last, after both temporary directories.
  PathsGuard _guard;
  TempDir _assets;
  TempDir _userData;
};
