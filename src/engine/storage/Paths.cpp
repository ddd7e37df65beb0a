#include "engine/storage/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

#include "BuildPaths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Absolute and without a trailing separator, so paths compare and join predictably.
fs::path Clean(const fs::path& p) {
  std::error_code ec;
  fs::path result = fs::absolute(p, ec);
  if (ec) result = p;
  result = result.lexically_normal();
  if (!result.has_filename() && result.has_relative_path()) result = result.parent_path();
  return result;
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

fs::path EnsureDirectory(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec && !IsDirectory(dir))
    LogError("Could not create the user data directory " + dir.string() + ": " + ec.message());
  return dir;
}

}  // namespace

void Paths::Configure(const std::string& argv0, const std::string& dataDirOverride,
                      const std::string& assetsDirOverride) {
  _argv0 = argv0;
  SetUserDataDir(dataDirOverride);
  SetAssetsDir(assetsDirOverride);
}

void Paths::SetUserDataDir(const fs::path& dir) {
  _dataDirOverride = dir.empty() ? fs::path() : Clean(dir);
}

void Paths::SetAssetsDir(const fs::path& dir) {
  _assetsDirOverride = dir.empty() ? fs::path() : Clean(dir);
  _assetsDirCache.clear();
}

fs::path Paths::UserDataDir() {
  if (!_dataDirOverride.empty()) return EnsureDirectory(_dataDirOverride);
  // Read on every call so a changed environment takes effect at once.
  if (const char* env = std::getenv("MULLOOP_DATA_DIR"); env && *env)
    return EnsureDirectory(Clean(env));
  // SDL_GetPrefPath creates the directory itself and needs no SDL_Init.
  if (char* pref = SDL_GetPrefPath("Mulloop", "Mulloop")) {
    fs::path dir = Clean(pref);
    SDL_free(pref);
    return EnsureDirectory(dir);
  }
  fs::path fallback = Clean(fs::temp_directory_path() / "Mulloop");
  LogWarning("No per-user data directory available (" + std::string(SDL_GetError()) +
             "); using " + fallback.string());
  return EnsureDirectory(fallback);
}

fs::path Paths::ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) return Clean(exe.parent_path());
  if (!_argv0.empty() && _argv0.find('/') != std::string::npos)
    return Clean(fs::path(_argv0).parent_path());
  return {};
}

fs::path Paths::AssetsDir() {
  if (!_assetsDirOverride.empty()) return _assetsDirOverride;
  if (_assetsDirCache.empty()) _assetsDirCache = ResolveAssetsDir();
  return _assetsDirCache;
}

fs::path Paths::ResolveAssetsDir() {
  // argv0 is a second opinion when /proc/self/exe points elsewhere (e.g. a wrapper).
  std::vector<fs::path> exeDirs;
  if (fs::path exeDir = ExecutableDir(); !exeDir.empty()) exeDirs.push_back(exeDir);
  if (!_argv0.empty() && _argv0.find('/') != std::string::npos)
    exeDirs.push_back(Clean(fs::path(_argv0).parent_path()));
  for (const fs::path& dir : exeDirs) {
    // Beside the executable (a build tree, an unpacked archive), or where an install under a
    // prefix puts them, wherever that prefix was moved.
    for (fs::path candidate : {dir / "assets", dir.parent_path() / "share" / "mulloop" / "assets"}) {
      candidate = Clean(candidate);
      if (IsDirectory(candidate)) return candidate;
    }
  }
  fs::path source = Clean(MULLOOP_SOURCE_ASSETS);
  if (IsDirectory(source)) return source;
  fs::path installed = Clean(MULLOOP_INSTALL_ASSETS);
  if (!IsDirectory(installed))
    LogWarning("Packaged assets not found; looked next to the executable, in " + source.string() +
               " and in " + installed.string());
  return installed;
}

}  // namespace engine
