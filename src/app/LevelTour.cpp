#include "app/LevelTour.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/Application.h"
#include "app/GameLoop.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteCache.h"
#include "engine/storage/Paths.h"
#include "level/BlueprintHolder.h"
#include "play/InSceneLevel.h"
#include "scenes/GameScenes.h"
#include "platform/FeaturesManager.h"
#include "tutorials/TutorialManager.h"

namespace fs = std::filesystem;

namespace {

// Frames a level may take to be revealed, and the ones after that until the shooter holds its
// bubble and the transitions are over (as the first shot would find it).
constexpr int START_FRAMES = 3000;
constexpr int SETTLE_FRAMES = 240;

std::string Name(LevelInfo level) {
  char name[64];
  std::snprintf(name, sizeof name, "World%03d/Level%03d.png", level.worldNum, level.levelNum);
  return name;
}

}  // namespace

int RunLevelTour(const CommandLineOptions& given, const char* argv0) {
  CommandLineOptions options = given;
  std::error_code ec;
  fs::path scratch;
  if (options.dataDir.empty()) {
    std::string pattern = (fs::temp_directory_path(ec) / "mulloop-tour-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
      engine::LogError("The level tour could not make a scratch data directory");
      return 1;
    }
    options.dataDir = scratch = pattern;
  }
  const fs::path out = options.levelTourDir;
  fs::create_directories(out, ec);
  if (ec || !fs::is_directory(out)) {
    engine::LogError("The level tour could not make the folder " + out.string());
    if (!scratch.empty()) fs::remove_all(scratch, ec);
    return 1;
  }
  // The levels as the registry reads them from this run's paths and switches.
  engine::Paths::Configure(argv0, options.dataDir, options.assetsDir);
  FeaturesManager::SetOverrides(options.features);
  std::vector<LevelInfo> levels;
  if (options.level) {
    // One level only.
    if (BlueprintHolder::DoesLevelExist(*options.level)) levels.push_back(*options.level);
  } else {
    for (LevelInfo level : BlueprintHolder::loadedLevels())
      if (!FeaturesManager::IsSwitchedOff(level, options.features)) levels.push_back(level);
  }
  if (levels.empty()) {
    engine::LogError("The level tour found no level to draw");
    if (!scratch.empty()) fs::remove_all(scratch, ec);
    return 2;
  }
  int failures = 0;
  // Pictures of the levels themselves: the first world's lessons stay out of them.
  TutorialManager::startTutorials = false;
  bool running = false;
  bool started = false;
  engine::Subscription onStart(InSceneLevel::OnStartNewLevel, [&] { started = true; });
  std::optional<GameLoop> loop;
  for (LevelInfo level : levels) {
    started = false;
    // One game for the whole tour, each level started as the level selection starts it: the
    // pictures and sounds loaded for one level serve the next.
    if (!running) {
      options.level = level;
      options.playType = PlayType::story;
      options.editor.reset();
      InitializeGame(options, argv0);
      SetUpHeadless(options.windowWidth, options.windowHeight);
      loop.emplace();
      running = true;
    } else {
      engine::Random::Seed(options.seed.value_or(1));
      StartLevel(level, PlayType::story);
    }
    for (int i = 0; i < START_FRAMES && !started; ++i) loop->Frame();
    for (int i = 0; started && i < SETTLE_FRAMES; ++i) loop->Frame();
    // The levels share most of their pictures: loaded once for the whole tour.
    engine::SpriteCache::KeepLoaded();
    const fs::path file = out / Name(level);
    if (!started) {
      engine::LogError("Level " + std::to_string(level.worldNum) + ":" + std::to_string(level.levelNum) +
                       " did not start: no picture of it");
      ++failures;
    } else if (fs::create_directories(file.parent_path(), ec); ec || !engine::Graphics::SaveScreenshot(file.string())) {
      ++failures;  // SaveScreenshot says why
    }
  }
  loop.reset();
  if (running) ShutdownGame();
  TutorialManager::startTutorials = true;
  if (!scratch.empty()) fs::remove_all(scratch, ec);
  return failures > 0 ? 1 : 0;
}
