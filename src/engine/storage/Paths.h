#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where the game reads its packaged assets and keeps its per-user files.
class Paths {
 public:
  // From the command line; an empty string means "no override".
  static void Configure(const std::string& argv0, const std::string& dataDirOverride,
                        const std::string& assetsDirOverride);

  // --data-dir, else $MULLOOP_DATA_DIR, else SDL's per-user preference directory. Created when
  // missing.
  static std::filesystem::path UserDataDir();
  // Overrides the user data directory (tests point it at a fresh temporary directory); an empty
  // path removes the override.
  static void SetUserDataDir(const std::filesystem::path& dir);

  // --assets, else assets/ next to the executable, else ../share/mulloop/assets from it (an
  // installed game), else the source tree's assets, else the configured install prefix's copy.
  static std::filesystem::path AssetsDir();
  // Overrides the assets directory; an empty path removes the override.
  static void SetAssetsDir(const std::filesystem::path& dir);

  // The directory holding the running executable (empty when it cannot be told).
  static std::filesystem::path ExecutableDir();

 private:
  static std::filesystem::path ResolveAssetsDir();

  static inline std::string _argv0;
  static inline std::filesystem::path _dataDirOverride;
  static inline std::filesystem::path _assetsDirOverride;
  static inline std::filesystem::path _assetsDirCache;  // the assets dir is looked up once
};

}  // namespace engine
