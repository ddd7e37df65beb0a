// Registry start-up over 100 generated levels of 300 tiles, beside nlohmann's plain DOM parse of
// the same bytes.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelJson.h"
#include "platform/FeaturesManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int WORLDS = 5, LEVELS_PER_WORLD = 20, TILES = 300;

// Apart from their world and level numbers the generated levels are alike, so each costs a reader
// about the same.
std::string LevelText(int world, int level) {
  auto blueprint = Blueprint::FromJson("{}");
  // Forty tiles to a row, with block type and quarter turn cycling. Tile 85 is in column 5, row 2,
  // so it sits at (5.5, -6.5) turned 90 degrees; the integer division keeps a whole row at one
  // height.
  for (int i = 0; i < TILES; ++i)
    blueprint->tileDataList.push_back(std::make_shared<TileData>(
        BlockTypes::FromInt(i % BlockTypes::COUNT), engine::Vector2{(i % 40) + 0.5f, (i / 40) - 8.5f},
        (i % 4) * 90.0f));
  blueprint->levelInfo = {world, level};
  blueprint->blueprintInfo.lastModified = 638400000000000000;
  return *LevelJson::Write(*blueprint);
}

struct Fixture {
  fs::path assets, userData;
  std::vector<std::string> texts;
  // The process id in the directory name keeps simultaneous runs apart. Each text goes both to
  // disk and into texts, so the reader benchmarks parse the bytes written for the registry.
  Fixture() {
    fs::path root = fs::temp_directory_path() / ("mulloop-bench-" + std::to_string(::getpid()));
    assets = root / "assets";
    userData = root / "userdata";
    for (int w = 0; w < WORLDS; ++w) {
      fs::path dir = assets / "Blueprints" / ("World" + LevelJson::ThreeDigits(w));
      fs::create_directories(dir);
      // The temporary stream closes at the end of the statement, so the file is complete before a
      // benchmark reads it.
      std::ofstream(dir / "worldInfo.json") << LevelJson::Write(WorldInfo(w, false, true, true));
      for (int l = 0; l < LEVELS_PER_WORLD; ++l) {
        texts.push_back(LevelText(w, l));
        std::ofstream(dir / ("Level" + std::to_string(l) + ".json")) << texts.back();
      }
    }
    std::ofstream(assets / "Blueprints" / "worldPackInfo.json") << LevelJson::Write(WorldPackInfo{638400000000000000});
    fs::create_directories(userData);
    engine::Paths::SetAssetsDir(assets);
    engine::Paths::SetUserDataDir(userData);
  }
  // The parent of assets is the root directory, so userdata goes with it.
  ~Fixture() { fs::remove_all(assets.parent_path()); }
};

// Built on the first call, outside the timed loops, then shared by the benchmarks and removed at
// program exit.
Fixture& Files() {
  static Fixture fixture;
  return fixture;
}

void Report(benchmark::State& state) {
  // A rate inverted is time per level: 10 iterations in 2 s make 1000 levels, 500 a second,
  // reported as 2 ms.
  state.counters["per_level"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * WORLDS * LEVELS_PER_WORLD,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RegistryPackaged(benchmark::State& state) {
  Files();
  FeaturesManager::disableCopyLevelsToLocalStorage = true;
  engine::LogCapture quiet;
  for (auto _ : state) {
    // Without the reset, later iterations would find the registry already loaded; its cost is part
    // of the figure.
    BlueprintHolder::Reset();
    benchmark::DoNotOptimize(BlueprintHolder::loadedLevels().size());
  }
  Report(state);
}
BENCHMARK(BM_RegistryPackaged)->Unit(benchmark::kMillisecond);

void BM_RegistryCopiedSecondStart(benchmark::State& state) {
  Files();
  // The flag is global, so each registry benchmark sets it itself and does not depend on which ran
  // before.
  FeaturesManager::disableCopyLevelsToLocalStorage = false;
  engine::LogCapture quiet;
  BlueprintHolder::Reset();
  BlueprintHolder::loadedLevels();  // first start copies
  for (auto _ : state) {
    BlueprintHolder::Reset();
    benchmark::DoNotOptimize(BlueprintHolder::loadedLevels().size());
  }
  Report(state);
}
BENCHMARK(BM_RegistryCopiedSecondStart)->Unit(benchmark::kMillisecond);

void BM_BlueprintReader(benchmark::State& state) {
  const auto& texts = Files().texts;
  for (auto _ : state)
    for (const std::string& text : texts) benchmark::DoNotOptimize(LevelJson::ReadBlueprint(text));
  Report(state);
}
BENCHMARK(BM_BlueprintReader)->Unit(benchmark::kMillisecond);

void BM_NlohmannDomParse(benchmark::State& state) {
  const auto& texts = Files().texts;
  for (auto _ : state)
    for (const std::string& text : texts) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  Report(state);
}
BENCHMARK(BM_NlohmannDomParse)->Unit(benchmark::kMillisecond);

}  // namespace
