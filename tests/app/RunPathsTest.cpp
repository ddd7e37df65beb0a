// Wrong paths and sizes on the command line are named in one line and end the run with code 2
// before anything starts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "engine/storage/Paths.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A case spoils one option through set, after the test has filled in good ones. named is just a
// fragment of the message, since the full line may carry a path that differs from run to run.
struct Case {
  const char* name;
  std::function<void(CommandLineOptions&, const fs::path& tmp)> set;
  const char* named;  // what the line must say
};

TEST(RunPathsTest, EachWrongPathIsNamedWithExitCodeTwo) {
  const Case cases[] = {
      {"missing assets", [](CommandLineOptions& o, const fs::path& t) { o.assetsDir = (t / "nowhere").string(); },
       "does not exist"},
      {"assets is a file", [](CommandLineOptions& o, const fs::path& t) { o.assetsDir = (t / "file").string(); },
       "is not a directory"},
      {"empty assets", [](CommandLineOptions& o, const fs::path& t) { o.assetsDir = (t / "empty").string(); },
       "holds no game assets"},
      {"data dir is a file", [](CommandLineOptions& o, const fs::path& t) { o.dataDir = (t / "file").string(); },
       "is a file, not a directory"},
      {"data dir cannot be made", [](CommandLineOptions& o, const fs::path&) { o.dataDir = "/proc/mulloop/x"; },
       "cannot be created"},
      {"report folder missing",
       [](CommandLineOptions& o, const fs::path& t) { o.report = (t / "no" / "r.json").string(); }, "does not exist"},
      {"report is a folder", [](CommandLineOptions& o, const fs::path& t) { o.report = (t / "empty").string(); },
       "is a directory"},
      {"record folder missing",
       [](CommandLineOptions& o, const fs::path& t) { o.record = (t / "no" / "r.replay").string(); },
       "does not exist"},
  };
  for (const Case& c : cases) {
    // Each case gets its own temporary directory, so nothing that one run creates can change what
    // the next one finds.
    PathsGuard guard;
    TempDir tmp("paths");
    fs::create_directories(tmp.path() / "empty");
    tmp.Write("file", "x");
    CommandLineOptions o;
    o.headless = true;
    o.frames = 1;
    // Set before the case's own change, so the two data dir cases can overwrite it while the
    // others keep a usable directory.
    o.dataDir = (tmp.path() / "data").string();
    c.set(o, tmp.path());
    // The capture wraps only the run and ends before the checks, so their failure messages still
    // reach the console.
    testing::internal::CaptureStderr();
    int code = RunApplication(o, "mulloop");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << c.name;
    EXPECT_NE(err.find(c.named), std::string::npos) << c.name << ": " << err;
    // Exactly one newline: a second message fails here, and so does a line left without its end.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
  }
}

// Neither "new" nor "new/data" exists beforehand, so the run has to create both levels itself.
TEST(RunPathsTest, AGoodRunStartsAndMakesItsDataDir) {
  PathsGuard guard;
  TempDir tmp("paths");
  CommandLineOptions o;
  o.headless = true;
  o.frames = 1;
  o.dataDir = (tmp.path() / "new" / "data").string();
  o.report = (tmp.path() / "r.json").string();
  EXPECT_EQ(RunApplication(o, "mulloop"), 0);
  EXPECT_TRUE(fs::is_directory(tmp.path() / "new" / "data"));
  EXPECT_TRUE(fs::exists(tmp.path() / "r.json"));
}

// The limit holds for each side and not for the area: 16384x16384 passes, while the far smaller
// 16385x100 fails by one pixel of width. A side of zero is refused too.
TEST(RunPathsTest, WindowSizesBeyondWhatSdlDrawsAreRefused) {
  struct Size {
    const char* arg;
    bool ok;
  } sizes[] = {{"16384x16384", true}, {"16385x100", false}, {"100000x100000", false}, {"0x10", false}};
  for (const Size& s : sizes) EXPECT_EQ(ParseCommandLine({"--window", s.arg}).ok, s.ok) << s.arg;
}

}  // namespace
