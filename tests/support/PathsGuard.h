#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"

// Puts Paths, the environment variables that steer it, and the stored settings back the way they
// were when the guard was made.
class PathsGuard {
 public:
  PathsGuard()
      : _userDataDir(engine::Paths::UserDataDir()), _assetsDir(engine::Paths::AssetsDir()) {
    for (const char* name : {"MULLOOP_DATA_DIR", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      _env.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
  }
  ~PathsGuard() {
    for (const auto& [name, value] : _env) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    engine::Paths::SetUserDataDir(_userDataDir);
    engine::Paths::SetAssetsDir(_assetsDir);
    engine::StoredSettings::Reload();
  }
  PathsGuard(const PathsGuard&) = delete;
  PathsGuard& operator=(const PathsGuard&) = delete;

 private:
  std::filesystem::path _userDataDir;
  std::filesystem::path _assetsDir;
  std::vector<std::pair<std::string, std::optional<std::string>>> _env;
};
