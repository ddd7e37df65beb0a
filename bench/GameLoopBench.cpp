// The real game, headless and in-process, on the largest level of world 1 (and on its level with
// the most moving blocks): the CPU time of whole game-loop frames while the bubble flies, the bare
// Box2D step of the same world, how many frames a second headless play runs, and the level
// registry's start-up over the packaged worlds.
#include <SDL_events.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "app/GameLoop.h"
#include "app/solver/ShotSolver.h"
#include "bubble/Bubble.h"
#include "bubble/ShotManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/storage/Paths.h"
#include "level/BlockType.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelInfo.h"
#include "level/TileData.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "platform/FeaturesManager.h"
#include "AllocCounter.h"
#include "BuildPaths.h"
#include "BenchSupport.h"

namespace fs = std::filesystem;

namespace {

using bench::MouseEvent;
using bench::Percentile;
using bench::TempDataDir;
using bench::ThreadCpuSeconds;

constexpr int IN_FLIGHT_FRAMES = 400;   // measured game-loop frames
constexpr int BARE_STEPS = 400;         // measured bare Box2D steps
constexpr long long START_LIMIT_FRAMES = 3000;
constexpr long long STALL_LIMIT_FRAMES = 3000;  // no flight for this long: the driver is stuck
constexpr int SETTLE_FRAMES = 20;       // after a release before another drag may start
constexpr int FLIGHT_LIMIT_FRAMES = 600;  // a flight this long (floating, say) is cut by a new shot
constexpr int DIRECTIONS = 12;          // drag directions, taken in turn
constexpr float MOVING_SPEED = 0.01f;   // units a second; slower is at rest


// Block kinds that travel, turn or shoot on their own.
bool Moves(BlockType type) {
  switch (type) {
    case BlockType::pinwheel:
    case BlockType::deadlyTravel:
    case BlockType::cannon:
    case BlockType::expanderSpike:
    case BlockType::rotatingBlock:
    case BlockType::aimingCannon:
    case BlockType::movingBlock:
      return true;
    default:
      return false;
  }
}

enum class Pick { largest, mostMoving };

struct LevelChoice {
  LevelInfo level;
  size_t tiles = 0, movingTiles = 0;
  bool found = false;
};

// Through the registry: the level of that world with the most tiles, or with the most moving
// blocks (then the most tiles).
LevelChoice ChooseLevel(int world, Pick pick) {
  LevelChoice best;
  for (LevelInfo info : BlueprintHolder::loadedLevels()) {
    if (info.worldNum != world) continue;
    std::shared_ptr<Blueprint> blueprint = BlueprintHolder::GetBlueprint(info);
    if (!blueprint) continue;
    LevelChoice c{info, blueprint->tileDataList.size(), 0, true};
    for (const auto& tile : blueprint->tileDataList) c.movingTiles += Moves(tile->blockType);
    bool better = pick == Pick::largest
                      ? c.tiles > best.tiles
                      : std::pair(c.movingTiles, c.tiles) > std::pair(best.movingTiles, best.tiles);
    if (!best.found || better) best = c;
  }
  return best;
}

// Plays the level headless: shoots whenever the bubble rests, again after a death, and starts the
// level over after a win (story play would move on to the next level).
class FlightDriver {
 public:
  explicit FlightDriver(LevelInfo level) : _level(level) {}
  ~FlightDriver() { ShutdownGame(); }

  bool Start(std::string& error) {
    if (_data.path.empty()) {
      error = "cannot make a temporary data directory";
      return false;
    }
    CommandLineOptions o;
    o.headless = true;
    o.seed = 1;
    o.level = _level;
    o.dataDir = _data.path.string();
    o.assetsDir = MULLOOP_SOURCE_ASSETS;
    o.windowWidth = ShotSolver::SCREEN_WIDTH;
    o.windowHeight = ShotSolver::SCREEN_HEIGHT;
    InitializeGame(o, "mulloop");
    SetUpHeadless(ShotSolver::SCREEN_WIDTH, ShotSolver::SCREEN_HEIGHT, ShotSolver::DPI);
    _loop = GameLoop();
    _scheduled.clear();
    _won = false;
    bool started = false;
    engine::Subscription onStart(InSceneLevel::OnStartNewLevel, [&] { started = true; });
    for (long long i = 0; !started && i < START_LIMIT_FRAMES; ++i) _loop.Frame();
    if (!started) {
      error = "the level never started";
      return false;
    }
    for (long long i = 0; !CanShoot() && i < START_LIMIT_FRAMES; ++i) Frame();
    if (!CanShoot()) {
      error = "the bubble never became ready to shoot";
      return false;
    }
    _sinceRelease = SETTLE_FRAMES;
    return true;
  }

  // Runs untimed frames until the bubble is in flight (starting the level over after a win).
  bool UntilInFlight(std::string& error) {
    for (long long i = 0; i < STALL_LIMIT_FRAMES; ++i) {
      if (_won) {
        ++restarts;
        ShutdownGame();
        if (!Start(error)) return false;
      }
      if (InFlight() && _scheduled.empty() && _flightFrames < FLIGHT_LIMIT_FRAMES) return true;
      Frame();
    }
    error = "the bubble stopped flying";
    return false;
  }

  // One frame; its CPU time in seconds.
  double Frame() {
    if (_scheduled.empty() && _sinceRelease >= SETTLE_FRAMES && CanShoot() &&
        (!InFlight() || _flightFrames >= FLIGHT_LIMIT_FRAMES))
      ScheduleDrag();
    if (!_scheduled.empty()) {
      auto [at, event] = _scheduled.front();
      if (at <= _loop.frame()) {
        _loop.Queue(event);
        _scheduled.pop_front();
        if (event.type == SDL_MOUSEBUTTONUP) _sinceRelease = -1;
      }
    }
    bool flying = InFlight();
    double fixedBefore = engine::Time::fixedTimeAsDouble;
    auto wall = std::chrono::steady_clock::now();
    double cpu = ThreadCpuSeconds();
    const long long allocationsBefore = AllocationCount();
    {
      AllocationSites::Window traced;
      _loop.Frame();
    }
    lastFrameAllocations = AllocationCount() - allocationsBefore;
    cpu = ThreadCpuSeconds() - cpu;
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    ++frames;
    ++_sinceRelease;
    _flightFrames = flying ? _flightFrames + 1 : 0;
    // Box2D times its own step; one step in the frame is the usual case at 60 frames a second.
    int steps = static_cast<int>(std::lround((engine::Time::fixedTimeAsDouble - fixedBefore) /
                                             std::max(engine::Time::fixedDeltaTime, 1e-6f)));
    lastInGameStepMs = -1;
    b2World* world = engine::Physics2D::NativeWorld();
    if (flying && steps == 1 && world) lastInGameStepMs = world->GetProfile().step;
    return cpu;
  }

  // Launched, falling or bouncing: not held by a surface and not waiting at the start.
  bool InFlight() const {
    const Bubble* b = Bubble::instance;
    if (!b || b->isHidden() || b->isDead() || b->isWinning() || b->isAttached()) return false;
    return b->isJumping() || (b->rb() && b->rb()->velocity().sqrMagnitude() > MOVING_SPEED * MOVING_SPEED);
  }

  bool CanShoot() const {
    const Bubble* b = Bubble::instance;
    const ShotManager* shots = ShotManager::instance;
    return b && shots && !b->isHidden() && !b->isDead() && !b->isWinning() && shots->normalJumps > 0 &&
           !shots->isShooting;
  }

  long long frames = 0;
  double wallSeconds = 0;
  double lastInGameStepMs = -1;  // Box2D's own time of the last frame's step, -1 when not measured
  int launches = 0, deaths = 0, restarts = 0;
  long long lastFrameAllocations = 0;  // heap allocations of the last game-loop frame alone

  // A drag is scheduled or under way.
  bool Aiming() const { return !_scheduled.empty(); }

 private:
  // The solver's drag: press, move 0.4 inch over a few frames, hold, release.
  void ScheduleDrag() {
    float angle = std::numbers::pi_v<float> / 2 +
                  2 * std::numbers::pi_v<float> * static_cast<float>(_direction++ % DIRECTIONS) / DIRECTIONS;
    const float radius = ShotSolver::DRAG_INCHES * ShotSolver::DPI;
    const float dx = std::cos(angle) * radius, dy = -std::sin(angle) * radius;  // window y points down
    const int x0 = ShotSolver::PRESS_X, y0 = ShotSolver::PRESS_Y;
    long long f = _loop.frame();
    _scheduled.push_back({f, MouseEvent(SDL_MOUSEBUTTONDOWN, x0, y0)});
    for (int i = 1; i <= ShotSolver::DRAG_FRAMES; ++i) {
      float t = static_cast<float>(i) / ShotSolver::DRAG_FRAMES;
      _scheduled.push_back({f + i, MouseEvent(SDL_MOUSEMOTION, static_cast<int>(std::lround(x0 + dx * t)),
                                              static_cast<int>(std::lround(y0 + dy * t)))});
    }
    _scheduled.push_back({f + ShotSolver::DRAG_FRAMES + ShotSolver::HOLD_FRAMES,
                          MouseEvent(SDL_MOUSEBUTTONUP, static_cast<int>(std::lround(x0 + dx)),
                                     static_cast<int>(std::lround(y0 + dy)))});
  }

  LevelInfo _level;
  TempDataDir _data;
  GameLoop _loop;
  std::deque<std::pair<long long, SDL_Event>> _scheduled;
  int _direction = 0;
  int _sinceRelease = 0;
  int _flightFrames = 0;
  bool _won = false;
  engine::Subscription _onLaunch{Bubble::OnStartShot, [this](engine::Vector2) { ++launches; }};
  engine::Subscription _onDie{Bubble::OnDie, [this] { ++deaths; }};
  engine::Subscription _onWin{ProgressLoaderSaver::OnCompleteLevel,
                              [this](LevelInfo, LevelStats, bool) { _won = true; }};
};

// Which objects of the scene changed their world pose over the frames it looked at.
class MotionCensus {
 public:
  void Look() {
    for (const auto& owned : engine::World::Get().objects()) {
      engine::GameObject* go = owned.get();
      if (!go->activeInHierarchy()) continue;
      Pose pose{go->transform().position(), go->transform().rotation()};
      auto [it, added] = _seen.try_emplace(go, Seen{engine::Ref<engine::GameObject>(go), pose, false});
      if (added || !it->second.object) {
        it->second = Seen{engine::Ref<engine::GameObject>(go), pose, false};
        continue;
      }
      Seen& s = it->second;
      engine::Vector3 d = pose.position - s.pose.position;
      if (d.x * d.x + d.y * d.y + d.z * d.z > 1e-10f || std::fabs(pose.rotation - s.pose.rotation) > 1e-4f)
        s.moved = true;
      s.pose = pose;
    }
  }
  std::vector<std::string> Moved() const {
    std::vector<std::string> names;
    for (const auto& [go, s] : _seen)
      if (s.moved && s.object) names.push_back(s.object->name());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  struct Pose {
    engine::Vector3 position;
    float rotation = 0;
  };
  struct Seen {
    engine::Ref<engine::GameObject> object;
    Pose pose;
    bool moved = false;
  };
  std::map<const engine::GameObject*, Seen> _seen;
};

// Arg 0: the largest level of world 1; arg 1: its level with the most moving blocks. World 0
// stands in when there is no world 1; the label says which level ran.
void BM_GameLoopFrameInFlight(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::LogCapture quiet;
  FeaturesManager::disableCopyLevelsToLocalStorage = true;
  engine::Paths::SetAssetsDir(MULLOOP_SOURCE_ASSETS);
  BlueprintHolder::Reset();
  const Pick pick = state.range(0) == 0 ? Pick::largest : Pick::mostMoving;
  LevelChoice choice = ChooseLevel(1, pick);
  const bool fellBack = !choice.found;
  if (fellBack) choice = ChooseLevel(0, pick);
  if (!choice.found) {
    state.SkipWithError("no packaged level in world 1 or world 0");
    return;
  }
  const std::string world = fellBack ? "world 0 (no world 1)" : "world 1";
  const std::string label = "world " + std::to_string(choice.level.worldNum) + " level " +
                            std::to_string(choice.level.levelNum) + ": " +
                            (pick == Pick::largest ? "largest of " : "most moving blocks of ") + world + ", " +
                            std::to_string(choice.tiles) + " tiles, " + std::to_string(choice.movingTiles) +
                            " moving";

  std::string error;
  {
    FlightDriver game(choice.level);
    if (!game.Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (CurrentLevel::levelInfo() != choice.level) {
      state.SkipWithError("the game started another level");
      return;
    }
    const long long framesBefore = game.frames;
    const double wallBefore = game.wallSeconds;
    std::vector<double> frameCpu, inGameStep, fixedStep;
    // The game's fixed step: the FixedUpdate pass (the bubble's own movement) and the physics
    // world's step with its syncs and contacts; subscribed after the world, so it ends after it.
    bool measuring = false;
    double fixedStart = 0;
    engine::Subscription onFixedBegin(engine::Engine::fixedStepBegin, [&] { fixedStart = ThreadCpuSeconds(); });
    engine::Subscription onFixedEnd(engine::Engine::physicsStep, [&](float) {
      if (measuring) fixedStep.push_back(ThreadCpuSeconds() - fixedStart);
    });
    frameCpu.reserve(IN_FLIGHT_FRAMES);
    MotionCensus census;
    for (auto _ : state) {
      if (!game.UntilInFlight(error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      census.Look();
      measuring = true;
      double cpu = game.Frame();
      measuring = false;
      census.Look();
      frameCpu.push_back(cpu);
      if (game.lastInGameStepMs >= 0) inGameStep.push_back(game.lastInGameStepMs * 1e-3);
      state.SetIterationTime(cpu);
    }
    if (frameCpu.size() < static_cast<size_t>(IN_FLIGHT_FRAMES)) return;
    const double fps = static_cast<double>(game.frames - framesBefore) / (game.wallSeconds - wallBefore);
    const int bodies = engine::Physics2D::bodyCount();

    // The bare step of the same world, once at every in-flight frame of further play. The extra
    // step moves the world on behind the game's back, which is harmless here: the game frames
    // in between are not measured.
    std::vector<double> bareStep;
    bareStep.reserve(BARE_STEPS);
    while (static_cast<int>(bareStep.size()) < BARE_STEPS && game.UntilInFlight(error)) {
      b2World* world = engine::Physics2D::NativeWorld();
      if (!world) break;
      double cpu = ThreadCpuSeconds();
      world->Step(engine::Time::fixedDeltaTime, engine::Physics2D::VELOCITY_ITERATIONS,
                  engine::Physics2D::POSITION_ITERATIONS);
      bareStep.push_back(ThreadCpuSeconds() - cpu);
      game.Frame();
    }
    if (bareStep.size() < static_cast<size_t>(BARE_STEPS)) {
      state.SkipWithError(error.empty() ? "the level has no physics world" : error.c_str());
      return;
    }

    state.SetLabel(label);
    state.counters["frameMedianUs"] = Percentile(frameCpu, 0.5) * 1e6;
    state.counters["frameP99Us"] = Percentile(frameCpu, 0.99) * 1e6;
    state.counters["b2StepMedianUs"] = Percentile(bareStep, 0.5) * 1e6;
    state.counters["b2StepP99Us"] = Percentile(bareStep, 0.99) * 1e6;
    state.counters["fixedStepMedianUs"] = Percentile(fixedStep, 0.5) * 1e6;
    state.counters["fixedStepP99Us"] = Percentile(fixedStep, 0.99) * 1e6;
    // Ratios to the bare step, from this one run.
    state.counters["frameOverStepMedian"] = Percentile(frameCpu, 0.5) / Percentile(bareStep, 0.5);
    state.counters["frameOverStepP99"] = Percentile(frameCpu, 0.99) / Percentile(bareStep, 0.99);
    state.counters["fixedOverStepMedian"] = Percentile(fixedStep, 0.5) / Percentile(bareStep, 0.5);
    // Box2D's own timer over the game's steps, whole microseconds only: a cross-check.
    state.counters["inGameB2StepMedianUs"] = Percentile(inGameStep, 0.5) * 1e6;
    state.counters["headlessFps"] = fps;
    state.counters["xRealtime"] = fps * GameLoop::FIXED_FRAME_LENGTH;
    state.counters["level"] = choice.level.levelNum;
    state.counters["tiles"] = static_cast<double>(choice.tiles);
    state.counters["bodies"] = bodies;
    state.counters["movedObjects"] = static_cast<double>(census.Moved().size());
    state.counters["launches"] = game.launches;
    state.counters["deaths"] = game.deaths;
    state.counters["restarts"] = game.restarts;
    state.counters["logErrors"] = static_cast<double>(quiet.Count(engine::LogLevel::error));
  }
  BlueprintHolder::Reset();
}
BENCHMARK(BM_GameLoopFrameInFlight)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(IN_FLIGHT_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Heap allocations of whole game-loop frames on the same levels, played as above; the frames are
// sorted by what the bubble did: flying, being aimed (a drag under way) or at rest (anything else:
// waiting to be shot, attached, settling after a death).
constexpr int ALLOCATION_FRAMES = 2000;

void BM_FrameAllocations(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::LogCapture quiet;
  FeaturesManager::disableCopyLevelsToLocalStorage = true;
  engine::Paths::SetAssetsDir(MULLOOP_SOURCE_ASSETS);
  BlueprintHolder::Reset();
  const Pick pick = state.range(0) == 0 ? Pick::largest : Pick::mostMoving;
  LevelChoice choice = ChooseLevel(1, pick);
  if (!choice.found) choice = ChooseLevel(0, pick);
  if (!choice.found) {
    state.SkipWithError("no packaged level in world 1 or world 0");
    return;
  }
  std::string error;
  {
    FlightDriver game(choice.level);
    if (!game.Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    // Warm up: the first flight, rest and aim fill caches and pools that later frames reuse.
    for (int i = 0; i < 300; ++i) game.Frame();
    struct Tally {
      long long frames = 0, allocations = 0, worst = 0;
      void Add(long long n) {
        ++frames;
        allocations += n;
        worst = std::max(worst, n);
      }
      double mean() const { return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0; }
    } flight, aiming, rest;
    const int restartsBefore = game.restarts;
    AllocationSites sites;
    for (auto _ : state) {
      for (int i = 0; i < ALLOCATION_FRAMES; ++i) {
        const bool flying = game.InFlight(), aim = game.Aiming();
        const int restarts = game.restarts;
        game.Frame();
        const long long n = game.lastFrameAllocations;
        if (game.restarts != restarts) continue;  // a level start is not a steady frame
        (flying ? flight : aim ? aiming : rest).Add(n);
      }
    }
    state.SetLabel("world " + std::to_string(choice.level.worldNum) + " level " +
                   std::to_string(choice.level.levelNum));
    state.counters["flightAllocsPerFrame"] = flight.mean();
    state.counters["flightAllocsWorst"] = static_cast<double>(flight.worst);
    state.counters["aimingAllocsPerFrame"] = aiming.mean();
    state.counters["aimingAllocsWorst"] = static_cast<double>(aiming.worst);
    state.counters["restAllocsPerFrame"] = rest.mean();
    state.counters["restAllocsWorst"] = static_cast<double>(rest.worst);
    state.counters["flightFrames"] = static_cast<double>(flight.frames);
    state.counters["aimingFrames"] = static_cast<double>(aiming.frames);
    state.counters["restFrames"] = static_cast<double>(rest.frames);
    state.counters["restarts"] = game.restarts - restartsBefore;
    state.counters["logErrors"] = static_cast<double>(quiet.Count(engine::LogLevel::error));
  }
  BlueprintHolder::Reset();
}
BENCHMARK(BM_FrameAllocations)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same count on the main menu left alone after start-up (its idle motion: the pulsing Play
// button), from the game's first scene.
void BM_FrameAllocationsMenu(benchmark::State& state) {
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
  o.windowWidth = ShotSolver::SCREEN_WIDTH;
  o.windowHeight = ShotSolver::SCREEN_HEIGHT;
  InitializeGame(o, "mulloop");
  SetUpHeadless(ShotSolver::SCREEN_WIDTH, ShotSolver::SCREEN_HEIGHT, ShotSolver::DPI);
  GameLoop loop;
  for (int i = 0; i < 600; ++i) loop.Frame();  // splash, the menu coming in, caches filled
  long long frames = 0, allocations = 0, worst = 0;
  AllocationSites sites;
  for (auto _ : state) {
    for (int i = 0; i < ALLOCATION_FRAMES; ++i) {
      const long long before = AllocationCount();
      AllocationSites::Window traced;
      loop.Frame();
      const long long n = AllocationCount() - before;
      ++frames;
      allocations += n;
      worst = std::max(worst, n);
    }
  }
  state.counters["menuAllocsPerFrame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  state.counters["menuAllocsWorst"] = static_cast<double>(worst);
  state.counters["logErrors"] = static_cast<double>(quiet.Count(engine::LogLevel::error));
  ShutdownGame();
  BlueprintHolder::Reset();
}
BENCHMARK(BM_FrameAllocationsMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every packaged world read into an empty registry, as the game does once at start-up.
void BM_RegistryStartUp(benchmark::State& state) {
  engine::LogCapture quiet;
  TempDataDir data;
  FeaturesManager::disableCopyLevelsToLocalStorage = true;
  engine::Paths::SetAssetsDir(MULLOOP_SOURCE_ASSETS);
  engine::Paths::SetUserDataDir(data.path);
  size_t levels = 0, worlds = 0;
  for (auto _ : state) {
    BlueprintHolder::Reset();
    levels = BlueprintHolder::loadedLevels().size();
    worlds = BlueprintHolder::loadedWorlds().size();
    benchmark::DoNotOptimize(levels);
  }
  state.counters["levels"] = static_cast<double>(levels);
  state.counters["worlds"] = static_cast<double>(worlds);
  state.counters["perLevel"] = benchmark::Counter(static_cast<double>(state.iterations() * levels),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["logErrors"] = static_cast<double>(quiet.Count(engine::LogLevel::error));
  BlueprintHolder::Reset();
}
BENCHMARK(BM_RegistryStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
