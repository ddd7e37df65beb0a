// Turns level drawings (tools/levels/WorldNNN/LevelNNN.txt) into the blueprint files the game
// ships (assets/Blueprints/WorldNNN/BlueprintNNN.json).
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "level/LevelMap.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;

namespace {

// Reads the command line into an output folder, a check flag and a list of inputs, then runs each
// input through two stages: Drawings expands it to drawing files, and LevelMap converts each one
// to JSON text held in memory. That text is written only when it differs from what the target
// already holds. A failure at any stage is printed, counted and skipped, so one bad drawing does
// not stop the rest. The count decides the exit status at the end.
const char* USAGE =
    "usage: mulloop-levelmap [options] PATH...\n"
    "Converts level drawings into blueprint files. Each PATH is a drawing named\n"
    "WorldNNN/LevelNNN.txt, or a directory: every such drawing in it (and in its\n"
    "WorldNNN folders) is converted. Level N of world W is written to\n"
    "OUT/WorldWWW/BlueprintNNN.json.\n"
    "\n"
    "A drawing is a header, a blank line and the map, one character per cell:\n"
    "  title: First shot\n"
    "  description: One shot reaches the goal\n"
    "  author: Mulloop          (optional)\n"
    "\n"
    "  ###########\n"
    "  #S.......E#\n"
    "  ###########\n"
    "\n"
    "options:\n"
    "  --out DIR   blueprints directory to write (default: the source tree's assets/Blueprints)\n"
    "  --check     read and check the drawings, write nothing\n"
    "  --legend    print the characters and the block kinds they stand for, and exit\n"
    "  --help      print this help and exit\n"
    "\n"
    "Exit status: 0 when every drawing converted, 1 when one failed, 2 on bad usage.\n";

// The drawings a path stands for, sorted, so runs are repeatable.
std::vector<fs::path> Drawings(const fs::path& path, std::string& error) {
  std::error_code ec;
  // The error_code overloads return false instead of throwing, so a missing path lands here too.
  // It is returned in the list along with an error, which means callers must test the error before
  // using the list. A plain file is returned without a check of its name.
  if (!fs::is_directory(path, ec)) {
    if (!fs::exists(path, ec)) error = path.string() + ": no such file or directory";
    return {path};
  }
  std::vector<fs::path> found;
  // Looks at one folder without descending, and passes over files whose path does not parse as a
  // level, so notes can lie beside the drawings.
  auto scan = [&](const fs::path& dir) {
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file() && LevelMap::LevelInfoFromPath(it->path())) found.push_back(it->path());
  };
  scan(path);
  // Goes exactly one level down, into folders whose name begins with "World". A root holding
  // World001 and World002 works through this loop, while World001 given directly is covered by the
  // scan above.
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory() && it->path().filename().string().rfind("World", 0) == 0) scan(it->path());
  if (ec) error = path.string() + ": cannot list: " + ec.message();
  else if (found.empty()) error = path.string() + ": no WorldNNN/LevelNNN.txt drawings in it";
  // Directory iteration has no specified order. The sort is per input, so inputs themselves keep
  // their command-line order.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out = fs::path(MULLOOP_SOURCE_ASSETS) / "Blueprints";
  bool check = false;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Help and the legend act as soon as the loop reaches them, before the test for empty inputs,
    // so neither needs a PATH. A bad option earlier on the line still wins with status 2.
    if (arg == "--help" || arg == "-h") {
      std::cout << USAGE;
      return 0;
    }
    if (arg == "--legend") {
      for (const LevelMap::Glyph& glyph : LevelMap::Legend()) {
        std::cout << glyph.symbol << "  " << BlockTypes::Name(glyph.type);
        if (glyph.rotation != 0) std::cout << " turned " << glyph.rotation;
        std::cout << "\n";
      }
      std::cout << ".  empty (so is a space)\n";
      return 0;
    }
    if (arg == "--check") {
      check = true;
    } else if (arg == "--out") {
      if (i + 1 >= argc) {
        std::cerr << "mulloop-levelmap: --out needs a directory\n" << USAGE;
        return 2;
      }
      out = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      std::cerr << "mulloop-levelmap: unknown option '" << arg << "'\n" << USAGE;
      return 2;
    } else {
      inputs.emplace_back(arg);
    }
  }
  if (inputs.empty()) {
    std::cerr << "mulloop-levelmap: no drawings given\n" << USAGE;
    return 2;
  }

  int failed = 0, written = 0, unchanged = 0;
  for (const fs::path& input : inputs) {
    std::string listError;
    std::vector<fs::path> drawings = Drawings(input, listError);
    // An input that cannot be listed counts as one failure, however many drawings it might hold.
    if (!listError.empty()) {
      std::cerr << listError << "\n";
      ++failed;
      continue;
    }
    for (const fs::path& drawing : drawings) {
      std::string error;
      LevelInfo info;
      std::optional<std::string> json = LevelMap::ConvertFile(drawing, &info, &error);
      if (!json) {
        std::cerr << error << "\n";
        ++failed;
        continue;
      }
      // The conversion has already run by now, so a check reports the same conversion errors as a
      // real run but never touches the output folder.
      if (check) {
        std::cout << "ok " << drawing.string() << "\n";
        continue;
      }
      fs::path target = LevelMap::BlueprintPath(out, info);
      // Identical content is left alone, so a second run over the same drawings reports them as
      // unchanged. When no old content can be read, the test fails and the file is written.
      if (std::optional<std::string> old = engine::ReadWholeFile(target); old && *old == *json) {
        ++unchanged;
        continue;
      }
      if (!engine::WriteFileAtomically(target, *json, &error)) {
        std::cerr << target.string() << ": cannot write: " << error << "\n";
        ++failed;
        continue;
      }
      std::cout << "wrote " << target.string() << "\n";
      ++written;
    }
  }
  // With one new drawing, one identical and one broken, this prints "1 written, 1 unchanged, 1
  // failed" and the exit status is 1.
  if (!check) std::cout << written << " written, " << unchanged << " unchanged";
  else std::cout << "checked";
  std::cout << (failed ? ", " + std::to_string(failed) + " failed" : std::string()) << "\n";
  return failed ? 1 : 0;
}
