// Building and removing levels with the game's own block templates, in headless frames: how many
// frames a build takes and how long its frames are, and whether warm pools make any new object.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "level/BlockTemplates.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelGenerator.h"
#include "level/LevelSection.h"
#include "level/SectionGenerator.h"
#include "level/TileData.h"
#include "level/SectionTemplate.h"
#include "level/SimplePool.h"
#include "platform/FeaturesManager.h"
#include "BuildPaths.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Scene {
  LevelGenerator* generator = nullptr;
  std::vector<LevelInfo> levels;
  LevelInfo largest;
  size_t largestTiles = 0;

  Scene() {
    engine::Engine::Reset();
    engine::Paths::SetAssetsDir(MULLOOP_SOURCE_ASSETS);
    FeaturesManager::disableCopyLevelsToLocalStorage = true;
    BlueprintHolder::Reset();
    levels = BlueprintHolder::loadedLevels();
    for (LevelInfo info : levels) {
      size_t tiles = BlueprintHolder::GetBlueprint(info)->tileDataList.size();
      if (tiles > largestTiles) largestTiles = tiles, largest = info;
    }
    // Decorations come by chance: one for every block that may carry one, as a level scene prewarms.
    int decorated = 0;
    for (LevelInfo info : levels) {
      int n = 0;
      for (const auto& tile : BlueprintHolder::GetBlueprint(info)->tileDataList)
        n += tile->blockType == BlockType::stickyBlock || tile->blockType == BlockType::ice;
      decorated = std::max(decorated, n);
    }
    SimplePool::Preload(BlockTemplates::StickyDeco(), nullptr, decorated);
    SimplePool::Preload(BlockTemplates::IceDeco(), nullptr, decorated);
    auto* go = engine::GameObject::Create("LevelGenerator", nullptr, false);
    go->AddComponent<SectionGenerator>()->emptySectionPrefab = &SectionTemplate::Default();
    generator = go->AddComponent<LevelGenerator>();
    go->SetActive(true);
  }
  ~Scene() {
    engine::Engine::Reset();
    BlueprintHolder::Reset();
  }

  // Runs frames until the handle's sequence ends; the time of each frame, in seconds.
  static std::vector<double> RunUntilDone(const engine::SequenceHandle& handle) {
    std::vector<double> frames;
    while (handle.IsRunning()) {
      auto start = std::chrono::steady_clock::now();
      engine::Engine::Frame(FRAME);
      frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return frames;
  }
};

void ReportFrames(benchmark::State& state, const char* prefix, const std::vector<double>& frames) {
  double total = 0, worst = 0;
  for (double f : frames) total += f, worst = std::max(worst, f);
  state.counters[std::string(prefix) + "Frames"] = static_cast<double>(frames.size());
  state.counters[std::string(prefix) + "MeanMs"] = frames.empty() ? 0 : total / frames.size() * 1000;
  state.counters[std::string(prefix) + "WorstMs"] = worst * 1000;
}

// The largest packaged level, built and removed again and again from warm pools.
void BM_BuildAndRemoveLargestLevel(benchmark::State& state) {
  engine::LogCapture quiet;
  Scene scene;
  // Warm-up: the first build makes the clones.
  Scene::RunUntilDone(scene.generator->BuildSection(scene.largest.worldNum, scene.largest.levelNum));
  Scene::RunUntilDone(*scene.generator->RemoveCurrentSection());
  long long clonesAfterWarmUp = SimplePool::totalCloneCount();
  std::vector<double> build, remove;
  for (auto _ : state) {
    build = Scene::RunUntilDone(scene.generator->BuildSection(scene.largest.worldNum, scene.largest.levelNum));
    remove = Scene::RunUntilDone(*scene.generator->RemoveCurrentSection());
  }
  state.counters["tiles"] = static_cast<double>(scene.largestTiles);
  ReportFrames(state, "build", build);
  ReportFrames(state, "remove", remove);
  state.counters["newClones"] = static_cast<double>(SimplePool::totalCloneCount() - clonesAfterWarmUp);
}
BENCHMARK(BM_BuildAndRemoveLargestLevel)->Unit(benchmark::kMillisecond);

// A generated level far bigger than any packaged one: a filled rectangle of ground with every
// other kind sprinkled in, to see how building scales.
void BM_BuildAndRemoveGeneratedLevel(benchmark::State& state) {
  engine::LogCapture quiet;
  Scene scene;
  const int width = 40, height = static_cast<int>(state.range(0)) / width;
  auto blueprint = Blueprint::FromJson("{}");
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int i = y * width + x;
      BlockType type = i % 5 == 0 ? BlockTypes::FromInt((i / 5) % BlockTypes::COUNT) : BlockType::regular;
      blueprint->tileDataList.push_back(std::make_shared<TileData>(type, engine::Vector2{x + 0.5f, y + 0.5f}, 0.0f));
    }
  SimplePool::Preload(BlockTemplates::StickyDeco(), nullptr, static_cast<int>(state.range(0)) / 5);
  SimplePool::Preload(BlockTemplates::IceDeco(), nullptr, static_cast<int>(state.range(0)) / 5);
  auto* sections = scene.generator->GetComponent<SectionGenerator>();
  auto buildAndRemove = [&](std::vector<double>& build, std::vector<double>& remove) {
    LevelSection* section = nullptr;
    build = Scene::RunUntilDone(sections->GenerateSection({}, blueprint, section));
    remove = Scene::RunUntilDone(section->DespawnSection());
  };
  std::vector<double> build, remove;
  buildAndRemove(build, remove);
  state.counters["coldBuildWorstMs"] = *std::max_element(build.begin(), build.end()) * 1000;
  long long clonesAfterWarmUp = SimplePool::totalCloneCount();
  for (auto _ : state) buildAndRemove(build, remove);
  state.counters["tiles"] = static_cast<double>(blueprint->tileDataList.size());
  ReportFrames(state, "build", build);
  ReportFrames(state, "remove", remove);
  state.counters["newClones"] = static_cast<double>(SimplePool::totalCloneCount() - clonesAfterWarmUp);
}
BENCHMARK(BM_BuildAndRemoveGeneratedLevel)->Arg(250)->Arg(2400)->Arg(10000)->Unit(benchmark::kMillisecond);

// Story-like play: each level is built while the previous one is removed beside it.
void BM_MoveFromLevelToLevel(benchmark::State& state) {
  engine::LogCapture quiet;
  Scene scene;
  auto next = [&](size_t i) {
    LevelInfo info = scene.levels[i % scene.levels.size()];
    return Scene::RunUntilDone(scene.generator->BuildSection(info.worldNum, info.levelNum));
  };
  size_t i = 0;
  for (; i < 2 * scene.levels.size(); ++i) next(i);  // warm the pools for every pair of levels
  long long clonesAfterWarmUp = SimplePool::totalCloneCount();
  std::vector<double> build;
  for (auto _ : state) build = next(i++);
  ReportFrames(state, "build", build);
  state.counters["clones"] = static_cast<double>(clonesAfterWarmUp);
  state.counters["newClones"] = static_cast<double>(SimplePool::totalCloneCount() - clonesAfterWarmUp);
}
BENCHMARK(BM_MoveFromLevelToLevel)->Unit(benchmark::kMillisecond);

}  // namespace
