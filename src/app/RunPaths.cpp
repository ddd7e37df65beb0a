/*
 * Looks at the assets folder first, then the user data dir, then the files the run will write, and
 * returns the text of the first problem met. The assets folder comes from engine::Paths, while the
 * other paths are taken straight from the options. Filesystem calls use the error_code form, so a
 * path that cannot be examined counts as a failed test and does not throw.
 */
#include "app/RunPaths.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/CommandLine.h"
#include "engine/storage/Paths.h"

namespace fs = std::filesystem;

namespace {

// Making a file in a folder takes both write and search permission on it.
bool Writable(const fs::path& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

// A file the run will write at its end: its folder must exist and take files.
std::optional<std::string> CheckOutputFile(const std::string& option, const std::string& file) {
  if (file.empty() || file == "-") return std::nullopt;
  std::error_code ec;
  // A bare name such as out.json has an empty parent path; made absolute, its parent is the
  // current folder.
  fs::path path = fs::absolute(file, ec);
  if (fs::is_directory(path, ec)) return option + " " + file + " is a directory";
  fs::path dir = path.parent_path();
  if (!fs::is_directory(dir, ec)) return option + " " + file + ": the folder " + dir.string() + " does not exist";
  if (!Writable(dir)) return option + " " + file + ": the folder " + dir.string() + " cannot be written";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckRunPaths(const CommandLineOptions& options) {
  std::error_code ec;
  fs::path assets = engine::Paths::AssetsDir();
  std::string given = options.assetsDir.empty() ? "the packaged assets" : "--assets " + options.assetsDir;
  if (!fs::exists(assets, ec)) return given + ": " + assets.string() + " does not exist";
  if (!fs::is_directory(assets, ec)) return given + ": " + assets.string() + " is not a directory";
  if (!fs::is_directory(assets / "Blueprints", ec))
    return given + ": " + assets.string() + " holds no game assets (no Blueprints folder)";

  if (!options.dataDir.empty()) {
    fs::path data = options.dataDir;
    if (fs::exists(data, ec) && !fs::is_directory(data, ec))
      return "--data-dir " + options.dataDir + " is a file, not a directory";
    // create_directories also returns false when the folder is already there, so existence is
    // tested first.
    if (!fs::exists(data, ec) && !fs::create_directories(data, ec))
      return "--data-dir " + options.dataDir + " cannot be created" + (ec ? ": " + ec.message() : "");
    if (!Writable(data)) return "--data-dir " + options.dataDir + " cannot be written";
  }
  for (auto [option, file] : {std::pair{"--report", &options.report}, std::pair{"--record", &options.record}})
    if (auto problem = CheckOutputFile(option, *file)) return problem;
  return std::nullopt;
}
