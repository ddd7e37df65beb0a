// The game in a real window: frame pacing over a minute of play, and how soon the menu takes input
// when the splash is skipped. Needs a display (an X server; Xvfb does):
//   Xvfb -displayfd 3 -screen 0 1200x1000x24 3>display &
//   DISPLAY=:$(cat display) SDL_VIDEODRIVER=x11 build/mulloop_bench --benchmark_filter=Window
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/Application.h"
#include "level/BlueprintHolder.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/SceneSO.h"
#include "scenes/TransitionCanvas.h"

namespace {

bool HaveWindow(benchmark::State& state) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!std::getenv("DISPLAY") || !driver || std::strcmp(driver, "x11") != 0) {
    state.SkipWithError("needs a display: run under Xvfb with SDL_VIDEODRIVER=x11");
    return false;
  }
  return true;
}

double Seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

CommandLineOptions WindowOptions(const bench::TempDataDir& dir) {
  CommandLineOptions o;
  o.headless = false;
  o.seed = 1;
  o.windowWidth = 540;
  o.windowHeight = 960;
  o.dataDir = dir.path.string();
  return o;
}

// Frame times in milliseconds, by bucket; a frame over two display frames is a hitch.
void PrintHistogram(const std::vector<double>& ms, double frameMs) {
  constexpr std::array<double, 10> EDGES{4, 8, 12, 15, 16, 17, 18, 20, 25, 33.4};
  std::array<int, EDGES.size() + 1> counts{};
  for (double t : ms) {
    size_t b = 0;
    while (b < EDGES.size() && t >= EDGES[b]) ++b;
    ++counts[b];
  }
  std::printf("frame times over %zu frames (a display frame is %.1f ms):\n", ms.size(), frameMs);
  for (size_t b = 0; b < counts.size(); ++b) {
    double lo = b == 0 ? 0 : EDGES[b - 1];
    std::string label = b < EDGES.size() ? std::to_string(lo).substr(0, 4) + "-" + std::to_string(EDGES[b]).substr(0, 4)
                                         : ">= " + std::to_string(lo).substr(0, 4);
    int bar = static_cast<int>(60.0 * counts[b] / std::max<size_t>(ms.size(), 1));
    std::printf("  %-12s ms %6d  %s\n", label.c_str(), counts[b], std::string(static_cast<size_t>(bar), '#').c_str());
  }
}

// The packaged solutions played in a window, every frame drawn as a recording's, for about a
// minute: the time from one frame's end to the next's. The frames in which the tool starts the next
// level's game afresh (autoplay's own restart, not something a player meets) are left out; the
// frames after it, which open that level, are not.
void BM_WindowFramePacing(benchmark::State& state) {
  if (!HaveWindow(state)) return;
  const int frames = static_cast<int>(state.range(0));
  std::vector<double> ms, cpuMs, gameMs, drawMs, presentMs, waitMs;
  std::vector<std::string> scenes;
  for (auto _ : state) {
    bench::TempDataDir dir;
    CommandLineOptions o = WindowOptions(dir);
    o.autoplay = true;
    o.frames = frames;
    Uint64 last = 0;
    double lastCpu = 0;
    ms.clear();
    cpuMs.clear();
    gameMs.clear();
    drawMs.clear();
    presentMs.clear();
    waitMs.clear();
    scenes.clear();
    SetWindowFrameObserver([&](const WindowFrame& f) {
      // The loop's thread: its CPU time tells a slow frame from one the machine did not run.
      const double cpu = bench::ThreadCpuSeconds();
      if (last && !f.restarted) {
        ms.push_back((Seconds(f.end) - Seconds(last)) * 1000.0);
        cpuMs.push_back((cpu - lastCpu) * 1000.0);
        // Its events and game; its drawing; its present; its wait for the next frame.
        gameMs.push_back((Seconds(f.drawStart) - Seconds(last)) * 1000.0);
        drawMs.push_back((Seconds(f.presentStart) - Seconds(f.drawStart)) * 1000.0);
        presentMs.push_back((Seconds(f.presentEnd) - Seconds(f.presentStart)) * 1000.0);
        waitMs.push_back((Seconds(f.end) - Seconds(f.presentEnd)) * 1000.0);
        SceneBehaviour* c = SceneBehaviour::current();
        scenes.push_back(c ? c->mySceneSO()->buildName : "");
      }
      last = f.end;
      lastCpu = cpu;
    });
    BlueprintHolder::Reset();
    RunApplication(o, "mulloop");
    SetWindowFrameObserver(nullptr);
  }
  // A frame runs from the end of the one before to its own end (the same spacing as its start).
  const double frameMs = 1000.0 / 60.0;
  std::vector<size_t> hitches;
  double worst = 0;
  for (size_t i = 0; i < ms.size(); ++i) {
    worst = std::max(worst, ms[i]);
    if (ms[i] > 2 * frameMs) hitches.push_back(i);
  }
  PrintHistogram(ms, frameMs);
  std::printf("frames over two display frames: %zu\n", hitches.size());
  for (size_t i : hitches)
    std::printf("  #%zu %.1f ms: game %.1f, drawing %.1f, present %.1f, wait %.1f; the loop thread's CPU %.1f ms; in %s\n",
                i, ms[i], gameMs[i], drawMs[i], presentMs[i], waitMs[i], cpuMs[i], scenes[i].c_str());
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["medianMs"] = bench::Percentile(ms, 0.5);
  state.counters["p99Ms"] = bench::Percentile(ms, 0.99);
  state.counters["worstMs"] = worst;
  state.counters["hitches"] = static_cast<double>(hitches.size());
}
BENCHMARK(BM_WindowFramePacing)->Arg(3600)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

bool MenuTakesInput() {
  SceneBehaviour* c = SceneBehaviour::current();
  return c && c->mySceneSO()->buildName == "Menu" && SceneLoader::instance && !SceneLoader::instance->isWorking() &&
         (!TransitionCanvas::instance || !TransitionCanvas::instance->isWorking());
}

SDL_Event Press(int how, bool down) {
  SDL_Event e{};
  if (how == 0) {
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    e.key.keysym.sym = SDLK_SPACE;
  } else {
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = 270;
    e.button.y = 480;
  }
  return e;
}

// From the start of the run (SDL, the window, the game's loading) to the first frame at which the
// main menu is shown, settled and taking input; the splash skipped on the window's first frame
// with a key (0) or a click (1), or not skipped (2).
void BM_WindowStartToMenu(benchmark::State& state) {
  if (!HaveWindow(state)) return;
  const int how = static_cast<int>(state.range(0));
  std::vector<double> toMenu, toFirstFrame;
  for (auto _ : state) {
    bench::TempDataDir dir;
    CommandLineOptions o = WindowOptions(dir);
    o.frames = 60 * 10;
    const Uint64 start = SDL_GetPerformanceCounter();
    int released = 0;
    bool done = false;
    SetWindowFrameObserver([&](const WindowFrame& f) {
      if (f.index == 0) toFirstFrame.push_back(Seconds(f.end) - Seconds(start));
      if (how < 2 && f.index == 0) {
        SDL_Event down = Press(how, true);
        SDL_PushEvent(&down);
        released = 1;
      } else if (released == 1) {
        SDL_Event up = Press(how, false);
        SDL_PushEvent(&up);
        released = 2;
      }
      if (!done && MenuTakesInput()) {
        done = true;
        toMenu.push_back(Seconds(f.end) - Seconds(start));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      }
    });
    BlueprintHolder::Reset();
    RunApplication(o, "mulloop");
    SetWindowFrameObserver(nullptr);
    if (!done) {
      state.SkipWithError("the menu never took input");
      return;
    }
  }
  state.counters["toMenuMedianMs"] = bench::Percentile(toMenu, 0.5) * 1000.0;
  state.counters["toMenuWorstMs"] = *std::max_element(toMenu.begin(), toMenu.end()) * 1000.0;
  state.counters["toFirstFrameMedianMs"] = bench::Percentile(toFirstFrame, 0.5) * 1000.0;
}
BENCHMARK(BM_WindowStartToMenu)->DenseRange(0, 2)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
