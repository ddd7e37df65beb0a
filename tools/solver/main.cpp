// Finds a winning shot sequence for a level and writes it as a replay:
//   mulloop-solve W:L [--gems] [--out FILE] [--max-shots N] [--beam N] [--directions N] [--jobs N]
// Without --out the file goes to assets/Solutions/WorldNNN/LevelNNN.replay (LevelNNN.gems.replay
// with --gems) under the assets folder the game finds. A fewest-shots solution also writes the
// level's par beside it (LevelNNN.par.json): the shots, the tries it took and the search settings.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/replay/ReplayFile.h"
#include "app/solver/ShotSolver.h"
#include "engine/storage/Paths.h"
#include "level/LevelJson.h"

namespace {

// Parses a level and search options, hands them to ShotSolver::Solve, and saves the replay it
// returns, with a par file when gems were not asked for. Progress and errors go to stderr here,
// and stdout gets just the path of the saved replay. The exit status is 2 for bad usage, which
// this function returns so callers can end with it directly, and 1 when no solution was found or a
// file could not be written.
int Usage(const char* why) {
  if (why) std::fprintf(stderr, "mulloop-solve: %s\n", why);
  std::fprintf(stderr,
               "usage: mulloop-solve W:L [--gems] [--out FILE] [--max-shots N] [--beam N] [--directions N] "
               "[--jobs N] [--assets DIR] [--quiet]\n");
  return 2;
}

// Accepts whole decimal numbers from 1 to 100000 and leaves out untouched otherwise. "12x" fails
// because end stops at the x, an empty string fails because it reads as 0, and a huge number is
// clamped by strtol and fails the upper bound. The bound also keeps the cast to int exact.
bool Number(const char* text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end || v <= 0 || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(nullptr);
  ShotSolver::Options options;
  options.verbose = true;
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  // Leaves one core free: 8 cores give 7 jobs. sysconf returns -1 when it cannot tell, which falls
  // to 1 job. A later --jobs replaces this.
  options.jobs = cores > 1 ? static_cast<int>(cores) - 1 : 1;
  std::string out;
  std::optional<LevelInfo> level = ParseLevelName(argv[1]);
  if (!level) return Usage("the first argument is the level, as W:L");
  options.level = *level;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // An option that needs a value but ends the line matches none of its branches and is reported
    // by the last else as unknown.
    bool hasValue = i + 1 < argc;
    if (a == "--gems") options.allGems = true;
    else if (a == "--quiet") options.verbose = false;
    else if (a == "--out" && hasValue) out = argv[++i];
    else if (a == "--assets" && hasValue) options.assetsDir = argv[++i];
    else if (a == "--max-shots" && hasValue) { if (!Number(argv[++i], options.maxShots)) return Usage("bad --max-shots"); }
    else if (a == "--beam" && hasValue) { if (!Number(argv[++i], options.beamWidth)) return Usage("bad --beam"); }
    else if (a == "--directions" && hasValue) { if (!Number(argv[++i], options.directions)) return Usage("bad --directions"); }
    else if (a == "--jobs" && hasValue) { if (!Number(argv[++i], options.jobs)) return Usage("bad --jobs"); }
    else return Usage(("unknown option " + a).c_str());
  }

  ShotSolver::Result result = ShotSolver::Solve(options);
  std::fprintf(stderr, "%s: %s (%lld tries)\n", LevelName(options.level).c_str(), result.message.c_str(), result.tries);
  // Without a replay nothing is written, so existing solution and par files stay as they were.
  if (!result.replay) return 1;
  if (out.empty()) {
    std::string world = "World" + LevelJson::ThreeDigits(options.level.worldNum);
    std::string name = "Level" + LevelJson::ThreeDigits(options.level.levelNum) + (options.allGems ? ".gems" : "") +
                       ReplayFile::EXTENSION;
    out = (engine::Paths::AssetsDir() / "Solutions" / world / name).string();
  }
  std::string error;
  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  if (!result.replay->Save(out, &error)) {
    std::fprintf(stderr, "mulloop-solve: %s\n", error.c_str());
    return 1;
  }
  if (!options.allGems) {
    std::filesystem::path par = out;
    std::string stem = par.filename().string();
    const std::string_view extension = ReplayFile::EXTENSION;
    // Level000.replay becomes Level000.par.json, while a name with another ending keeps it and
    // gets .par.json appended. The size test keeps a name that is nothing but the extension from
    // becoming empty.
    if (stem.size() > extension.size() && stem.ends_with(extension)) stem.resize(stem.size() - extension.size());
    par.replace_filename(stem + ".par.json");
    nlohmann::json j = {{"shots", result.shots},
                        {"tries", result.tries},
                        {"solver", {{"maxShots", options.maxShots},
                                    {"beam", options.beamWidth},
                                    {"directions", options.directions},
                                    {"seed", options.seed}}}};
    std::ofstream file(par, std::ios::binary | std::ios::trunc);
    file << j.dump(2) << "\n";
    // A failed open makes the writes above do nothing and leaves the stream in a failed state, so
    // this test covers it too. The replay is already saved by then and stays.
    if (!file) {
      std::fprintf(stderr, "mulloop-solve: cannot write %s\n", par.string().c_str());
      return 1;
    }
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
