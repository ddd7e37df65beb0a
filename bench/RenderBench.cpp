// The software back end drawing real frames of the game at phone size (1080 x 1920): the main
// menu, a level at rest and a level with the bubble being aimed, on one thread and on the back
// end's own number. Each iteration draws the same moment again (the game is not stepped between
// draws), so the figure is the drawing alone: the draw list, text, and the rasteriser.
#include <SDL_events.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/GameLoop.h"
#include "bubble/Bubble.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/storage/Paths.h"
#include "level/BlueprintHolder.h"
#include "level/LevelInfo.h"
#include "play/InSceneLevel.h"
#include "platform/FeaturesManager.h"
#include "BuildPaths.h"
#include "BenchSupport.h"

namespace fs = std::filesystem;

namespace {

using bench::MouseEvent;
using bench::Percentile;
using bench::TempDataDir;
using bench::ProcessCpuSeconds;

constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr float DPI = 400;


enum class Moment { menu, levelAtRest, levelAiming };

const char* Name(Moment m) {
  switch (m) {
    case Moment::menu:
      return "main menu";
    case Moment::levelAtRest:
      return "world 1 level 0 at rest";
    case Moment::levelAiming:
      return "world 1 level 0, bubble being aimed";
  }
  return "";
}

// First arg 0: the main menu after the splash; 1: world 1's first level waiting for the first
// shot; 2: the same with a drag under way (slowed time, trajectory dots). Second arg: drawing
// threads, 0 for the back end's default.
void BM_SoftwareRenderFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::LogCapture quiet;
  FeaturesManager::disableCopyLevelsToLocalStorage = true;
  const Moment moment = static_cast<Moment>(state.range(0));
  TempDataDir data;
  CommandLineOptions o;
  o.headless = true;
  o.seed = 1;
  o.dataDir = data.path.string();
  o.assetsDir = MULLOOP_SOURCE_ASSETS;
  o.windowWidth = WIDTH;
  o.windowHeight = HEIGHT;
  if (moment != Moment::menu) o.level = LevelInfo{1, 0};
  InitializeGame(o, "mulloop");
  SetUpHeadless(WIDTH, HEIGHT, DPI);
  GameLoop loop;
  bool started = moment == Moment::menu;
  engine::Subscription onStart(InSceneLevel::OnStartNewLevel, [&] { started = true; });
  for (int i = 0; i < 3000 && !started; ++i) loop.Frame();
  for (int i = 0; i < 240; ++i) loop.Frame();  // splash gone, transitions settled
  if (moment == Moment::levelAiming) {
    int x = WIDTH / 2, y = HEIGHT / 2;
    loop.Queue(MouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
    for (int i = 1; i <= 6; ++i) {
      loop.Frame();
      loop.Queue(MouseEvent(SDL_MOUSEMOTION, x - 20 * i, y + 30 * i));
    }
    for (int i = 0; i < 20; ++i) loop.Frame();
  }
  auto* software = dynamic_cast<engine::SoftwareRenderBackend*>(&engine::Graphics::backend());
  if (!software) {
    state.SkipWithError("headless drawing is not the software back end");
    return;
  }
  if (state.range(1) > 0) software->SetThreads(static_cast<int>(state.range(1)));
  // The same moment again would be redrawn where it changed, which is nowhere: whole frames here.
  software->SetRedrawChangesOnly(false);
  engine::Graphics::RenderFrame();  // fills the text and sprite caches
  std::vector<double> wallTimes, cpuTimes;
  for (auto _ : state) {
    double cpu = ProcessCpuSeconds();
    auto wall = std::chrono::steady_clock::now();
    engine::Graphics::RenderFrame();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    cpuTimes.push_back(ProcessCpuSeconds() - cpu);
    wallTimes.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  // To look at what was measured: MULLOOP_BENCH_PICTURES=DIR saves each moment's frame there.
  if (const char* dir = std::getenv("MULLOOP_BENCH_PICTURES"))
    engine::Graphics::SaveScreenshot((fs::path(dir) / ("render-" + std::to_string(state.range(0)) + ".png")).string());
  state.SetLabel(Name(moment));
  state.counters["threads"] = software->threads();
  state.counters["wallMedianMs"] = Percentile(wallTimes, 0.5) * 1e3;
  state.counters["wallWorstMs"] = Percentile(wallTimes, 1.0) * 1e3;
  state.counters["cpuMedianMs"] = Percentile(cpuTimes, 0.5) * 1e3;
  software->SetThreads(0);
  software->SetRedrawChangesOnly(true);
  state.counters["logErrors"] = static_cast<double>(quiet.Count(engine::LogLevel::error));
  ShutdownGame();
  BlueprintHolder::Reset();
}
BENCHMARK(BM_SoftwareRenderFrame)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The game played and drawn every frame at 1080 x 1920 on one thread: world 1 level 0, the bubble
// aimed with a drag that keeps moving, then let go and followed in flight, again and again. Arg:
// 1 redraws only what changed since the frame before, 0 every frame whole. `cpuMedianMs` is the
// drawing's CPU time a frame, `redrawnShare` the mean share of the pixels drawn.
void BM_SoftwareRenderPlay(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::LogCapture quiet;
  FeaturesManager::disableCopyLevelsToLocalStorage = true;
  TempDataDir data;
  CommandLineOptions o;
  o.headless = true;
  o.seed = 1;
  o.dataDir = data.path.string();
  o.assetsDir = MULLOOP_SOURCE_ASSETS;
  o.windowWidth = WIDTH;
  o.windowHeight = HEIGHT;
  o.level = LevelInfo{1, 0};
  InitializeGame(o, "mulloop");
  SetUpHeadless(WIDTH, HEIGHT, DPI);
  GameLoop loop;
  bool started = false;
  engine::Subscription onStart(InSceneLevel::OnStartNewLevel, [&] { started = true; });
  for (int i = 0; i < 3000 && !started; ++i) loop.Frame();
  for (int i = 0; i < 240; ++i) loop.Frame();
  auto* software = dynamic_cast<engine::SoftwareRenderBackend*>(&engine::Graphics::backend());
  if (!software) {
    state.SkipWithError("headless drawing is not the software back end");
    return;
  }
  software->SetThreads(1);
  software->SetRedrawChangesOnly(state.range(0) != 0);
  engine::Graphics::RenderFrame();
  engine::Graphics::RenderFrame();  // textures seen twice: their tables made
  std::vector<double> cpuTimes;
  double shares = 0;
  long long frame = 0;
  const int x = WIDTH / 2, y = HEIGHT / 2;
  for (auto _ : state) {
    // 60 frames of a cycle of 100 aim, the rest fly; a new direction each time.
    const long long phase = frame % 100, turn = frame / 100;
    if (phase == 0) loop.Queue(MouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
    if (phase < 60) loop.Queue(MouseEvent(SDL_MOUSEMOTION, x - static_cast<int>(phase) * (2 + static_cast<int>(turn % 3)), y + 4 * static_cast<int>(phase)));
    if (phase == 60) loop.Queue(MouseEvent(SDL_MOUSEBUTTONUP, x - 120, y + 240));
    loop.Frame();
    ++frame;
    double cpu = bench::ThreadCpuSeconds();
    auto wall = std::chrono::steady_clock::now();
    engine::Graphics::RenderFrame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
    cpuTimes.push_back(bench::ThreadCpuSeconds() - cpu);
    shares += software->lastRedrawnShare();
  }
  state.SetLabel(state.range(0) ? "redrawn where changed" : "redrawn whole");
  state.counters["cpuMedianMs"] = Percentile(cpuTimes, 0.5) * 1e3;
  state.counters["cpuP90Ms"] = Percentile(cpuTimes, 0.9) * 1e3;
  state.counters["redrawnShare"] = shares / static_cast<double>(std::max<long long>(frame, 1));
  software->SetThreads(0);
  software->SetRedrawChangesOnly(true);
  state.counters["logErrors"] = static_cast<double>(quiet.Count(engine::LogLevel::error));
  ShutdownGame();
  BlueprintHolder::Reset();
}
BENCHMARK(BM_SoftwareRenderPlay)->Arg(1)->Arg(0)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
