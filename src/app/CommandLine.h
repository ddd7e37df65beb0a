#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelInfo.h"
#include "play/PlayType.h"

// The largest window side SDL's renderers take (and a screenshot of it still fits in memory).
constexpr int MAX_WINDOW_SIDE = 16384;

// Everything the executable accepts. New options are added to the table in CommandLine.cpp.
struct CommandLineOptions {
  bool headless = false;
  long long frames = -1;  // -1: run until quit
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string assetsDir;
  int windowWidth = 540;
  int windowHeight = 960;
  bool fullscreen = false;
  bool developer = false;  // a replay of a developer's run needs it again
  bool demo = false;
  std::string soundTestDir;  // render the sound bank here and exit
  std::string screenshot;  // PNG of the last frame, written on exit; "" for none
  std::string levelTourDir;  // a PNG of every level's start here, then exit; "" for none
  std::optional<PlayType> playType;  // how --level is played (default story; a replay says its own)
  std::optional<LevelInfo> level;  // build this level instead of showing the demo scene
  std::optional<LevelInfo> editor;  // open the level editor on this level
  std::string record;  // write the whole run's and each level's input to this replay file on exit; "" for none
  std::string replay;  // play this replay file's input; "" for none
  std::string report;  // write the run report here on exit ("-": standard output); "" for none
  bool autoplay = false;  // play the story levels from their packaged solutions
  std::vector<std::pair<std::string, bool>> features;  // --feature NAME=VALUE, in order
  bool checkLevels = false;  // check level files and exit
  std::string checkLevelsDir;  // "" for the packaged levels
  bool version = false;
  bool help = false;
};

struct CommandLineResult {
  bool ok = true;
  std::string error;  // set when !ok
  CommandLineOptions options;
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineUsage();
