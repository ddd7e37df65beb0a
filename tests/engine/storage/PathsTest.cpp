/*
 * Checks which source decides the user data directory and the assets directory, and that the
 * chosen path comes back normalised. Paths is set through static functions and the environment
 * belongs to the whole process, so each scenario declares a PathsGuard before changing either. The
 * data directory cases run from a table that names the winning source, while the assets test walks
 * through its sources in one sequence.
 */
#include "engine/storage/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/PathsGuard.h"
#include "support/TempDir.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
using engine::Paths;

namespace {

// Names the source expected to win; the switch in the test turns it into a concrete path under
// that case's temp dir.
enum class Source { override, configure, env, prefPath };

struct DataDirCase {
  const char* name;
  bool setOverride;   // through SetUserDataDir
  bool setConfigure;  // through Configure, as --data-dir does
  const char* env;    // MULLOOP_DATA_DIR, nullptr = unset
  Source expected;
};

TEST(Paths, UserDataDirPrecedence) {
  const DataDirCase cases[] = {
      {"override beats the environment", true, false, "env", Source::override},
      {"--data-dir beats the environment", false, true, "env", Source::configure},
      {"override alone", true, false, nullptr, Source::override},
      {"environment without override", false, false, "env", Source::env},
      {"empty environment value is ignored", false, false, "", Source::prefPath},
      {"SDL preference path by default", false, false, nullptr, Source::prefPath},
  };
  for (const DataDirCase& c : cases) {
    SCOPED_TRACE(c.name);
    PathsGuard guard;
    TempDir dir;
    // SDL_GetPrefPath follows XDG_DATA_HOME, which keeps the default inside the temp dir.
    setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
    // A null env unsets the variable, so a value from the shell or an earlier case cannot leak in.
    // An empty one sets it to "", and "env" becomes a directory inside the temp dir.
    if (c.env) setenv("MULLOOP_DATA_DIR", *c.env ? (dir.path() / c.env).c_str() : "", 1);
    else unsetenv("MULLOOP_DATA_DIR");
    // Runs for every case, with an empty string when no data dir is given; the environment and
    // default cases therefore also show that an empty argument does not count as a choice.
    Paths::Configure("", c.setConfigure ? (dir.path() / "configure" / "nested").string() : "", "");
    if (c.setOverride) Paths::SetUserDataDir(dir.path() / "override" / "nested");

    fs::path expected;
    switch (c.expected) {
      case Source::override: expected = dir.path() / "override" / "nested"; break;
      case Source::configure: expected = dir.path() / "configure" / "nested"; break;
      case Source::env: expected = dir.path() / "env"; break;
      case Source::prefPath: expected = dir.path() / "xdg" / "Mulloop" / "Mulloop"; break;
    }
    fs::path actual = Paths::UserDataDir();
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(fs::is_directory(actual)) << "the directory is created when missing";
  }
}

TEST(Paths, OverrideIsNormalised) {
  PathsGuard guard;
  TempDir dir;
  // A trailing slash adds an empty last element to a path, and comparison goes element by element,
  // so a/../b/ equals b only once both the dots and the slash are gone.
  Paths::SetUserDataDir((dir.path() / "a" / ".." / "b").string() + "/");
  EXPECT_EQ(Paths::UserDataDir(), dir.path() / "b");
  Paths::SetAssetsDir(dir.path().string() + "//");
  EXPECT_EQ(Paths::AssetsDir(), dir.path());
}

TEST(Paths, AssetsDirPrecedence) {
  PathsGuard guard;
  TempDir dir;
  fs::create_directories(dir.path() / "mine");
  Paths::Configure("", "", (dir.path() / "mine").string());
  EXPECT_EQ(Paths::AssetsDir(), dir.path() / "mine");
  // "other" is not created, so an override is returned whether or not the directory exists.
  Paths::SetAssetsDir(dir.path() / "other");
  EXPECT_EQ(Paths::AssetsDir(), dir.path() / "other");

  // Without an override: assets/ beside the executable if the build put one there, else the
  // source tree's.
  Paths::Configure("", "", "");
  // The empty Configure call above also has to drop the earlier override, or "other" would still
  // be returned.
  fs::path beside = Paths::ExecutableDir() / "assets";
  fs::path expected = fs::is_directory(beside) ? beside : fs::path(MULLOOP_SOURCE_ASSETS);
  EXPECT_EQ(Paths::AssetsDir(), expected.lexically_normal());
}

}  // namespace
