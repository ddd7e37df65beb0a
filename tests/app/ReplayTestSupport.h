#pragma once
#include <SDL_events.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/GameLoop.h"
#include "app/replay/ReplayFile.h"
#include "level/BlueprintHolder.h"
#include "level/LevelInfo.h"
#include "level/LevelJson.h"
#include "level/LevelMap.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"
#include "BuildPaths.h"

// Readable failures for event lists.
inline void PrintTo(const ReplayEvent& e, std::ostream* out) {
  *out << "{frame " << e.frame << " kind " << static_cast<int>(e.kind) << " at " << e.x << "," << e.y << " button "
       << e.button << " key " << e.key << " finger " << e.finger << " pad " << e.pad << " axis " << e.axis << "="
       << e.value << "}";
}

// Runs the real game on levels of its own: an assets folder in a temporary directory that
// shares the packaged art, sounds and texts and holds only the levels a test draws.
class ReplayGameTest : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 540, HEIGHT = 960;
  static constexpr float DPI = 150;

  PathsGuard guard;
  TempDir dir{"replay"};

  void SetUp() override {
    BlueprintHolder::Reset();
    namespace fs = std::filesystem;
    fs::path packaged = MULLOOP_SOURCE_ASSETS;
    fs::create_directories(assets() / "Blueprints");
    for (const fs::directory_entry& e : fs::directory_iterator(packaged))
      if (e.path().filename() != "Blueprints" && e.path().filename() != "Solutions")
        fs::create_directory_symlink(e.path(), assets() / e.path().filename());
    fs::copy_file(packaged / "Blueprints" / "worldPackInfo.json", assets() / "Blueprints" / "worldPackInfo.json");
  }
  void TearDown() override { BlueprintHolder::Reset(); }

  std::filesystem::path assets() const { return dir.path() / "assets"; }
  std::filesystem::path data() const { return dir.path() / "data"; }

  // Draws level `level` of world 0 (rows as LevelMap reads them).
  void DrawLevel(int level, const std::vector<std::string>& rows) {
    auto blueprint = LevelMap::MakeBlueprint(rows, LevelInfo(0, level));
    ASSERT_TRUE(blueprint);
    auto text = LevelJson::Write(*blueprint);
    ASSERT_TRUE(text.has_value());
    dir.Write(assets() / "Blueprints" / "World000" / ("Blueprint" + LevelJson::ThreeDigits(level) + ".json"), *text);
    dir.Write(assets() / "Blueprints" / "World000" / "worldInfo.json",
              R"({"worldNum":0,"isCustomWorld":false,"trackStats":false,"hasStory":false})");
  }

  CommandLineOptions Options(LevelInfo level) const {
    CommandLineOptions o;
    o.headless = true;
    o.seed = 11;
    o.windowWidth = WIDTH;
    o.windowHeight = HEIGHT;
    o.dataDir = data().string();
    o.assetsDir = assets().string();
    o.level = level;
    return o;
  }

  // SDL mouse events in window coordinates (top-left, y down), as a window would send them.
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }

  // Presses in the middle of the window, drags by (dx, dy) window pixels over `frames` frames
  // and lets go, running the frames.
  static void Drag(GameLoop& loop, int dx, int dy, int frames = 6) {
    int x0 = WIDTH / 2, y0 = HEIGHT / 2;
    loop.Queue(Mouse(SDL_MOUSEMOTION, x0, y0));
    loop.Queue(Mouse(SDL_MOUSEBUTTONDOWN, x0, y0));
    loop.Frame();
    for (int i = 1; i <= frames; ++i) {
      loop.Queue(Mouse(SDL_MOUSEMOTION, x0 + dx * i / frames, y0 + dy * i / frames));
      loop.Frame();
    }
    loop.Queue(Mouse(SDL_MOUSEBUTTONUP, x0 + dx, y0 + dy));
    loop.Frame();
  }
};
