#pragma once
#include <filesystem>
#include <vector>

#include "level/LevelInfo.h"
#include "level/LevelJson.h"
#include "BuildPaths.h"

// The shipped worlds' levels, from the packaged blueprint folders: the story's and the Valentine's
// (world 0 is for development; a world number may be left free).
inline std::vector<LevelInfo> PackagedStoryLevels() {
  const std::filesystem::path assets = MULLOOP_SOURCE_ASSETS;
  std::vector<LevelInfo> levels;
  for (int world = 1; world < 100; ++world) {
    std::filesystem::path dir = assets / "Blueprints" / ("World" + LevelJson::ThreeDigits(world));
    if (!std::filesystem::is_directory(dir)) continue;
    for (int level = 0; std::filesystem::exists(dir / ("Blueprint" + LevelJson::ThreeDigits(level) + ".json")); ++level)
      levels.push_back(LevelInfo(world, level));
  }
  return levels;
}
