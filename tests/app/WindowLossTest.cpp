// The game's window taken away from outside (destroyed by the X server, its client killed, the
// server gone): the game ends as from its close button, exit code 0, nothing printed, its report
// written. The real game in a real X server (Xvfb), driven by xdotool; skipped where they are missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

namespace {

bool OnPath(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The game built beside this test program.
std::filesystem::path GameBinary() {
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  return std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path() / "mulloop";
}

struct LossCase {
  const char* name;
  const char* how;  // shell: $W is the game's window, $X the X server's process
};

class WindowLossTest : public ::testing::TestWithParam<LossCase> {};

// Starts the game in its own Xvfb, does `how` a second in and waits for the game to end; the
// game's exit status is left in the file "status", its terminal output in "output".
void RunTheGameAndThen(const TempDir& dir, const std::filesystem::path& game, const std::string& how) {
  const std::string d = dir.path().string();
  std::ostringstream script;
  script << "cd '" << d << "'\n"
         << "Xvfb -displayfd 3 -screen 0 640x800x24 3>display >/dev/null 2>&1 & X=$!\n"
         << "for i in $(seq 100); do [ -s display ] && break; sleep 0.1; done\n"
         << "export DISPLAY=:$(cat display) SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy\n"
         << "'" << game.string() << "' --data-dir data --report report.json --window 360x640 >output 2>&1 & G=$!\n"
         << "W=$(timeout 30 xdotool search --sync --onlyvisible --name Mulloop | head -1)\n"
         << "sleep 1\n"  // a few frames in
         << how << "\n"
         << "for i in $(seq 300); do kill -0 $G 2>/dev/null || break; sleep 0.1; done\n"
         << "kill -0 $G 2>/dev/null && { kill -9 $G; echo hung >> output; }\n"
         << "wait $G; echo $? > status\n"
         << "kill $X 2>/dev/null; wait $X 2>/dev/null\n";
  dir.Write("run.sh", script.str());
  ASSERT_EQ(std::system(("bash '" + d + "/run.sh' >/dev/null 2>&1").c_str()), 0);
}

TEST_P(WindowLossTest, TheGameQuitsAsFromItsCloseButton) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (tools/install-deps.sh)";
  std::filesystem::path game = GameBinary();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "no game binary at " << game;
  TempDir dir("window-loss");
  ASSERT_NO_FATAL_FAILURE(RunTheGameAndThen(dir, game, GetParam().how));
  EXPECT_EQ(dir.Read("status"), "0\n");
  EXPECT_EQ(dir.Read("output"), "");
  // The report is written at the end of an orderly run only (however far a slow start had come).
  std::string report = dir.Read("report.json");
  EXPECT_NE(report.find("\"scenes\""), std::string::npos) << "no report of the run: " << report;
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowLossTest,
                         ::testing::Values(LossCase{"window_destroyed", "xdotool windowclose $W"},
                                           LossCase{"client_killed", "xdotool windowkill $W"},
                                           LossCase{"server_gone", "kill $X"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server can go while the game is writing to it: that write raises SIGPIPE, which must not end
// the game (exit 141) before Xlib hands the loss to the game's own handler.
TEST(BrokenPipeTest, ASigpipeDoesNotEndTheGame) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (tools/install-deps.sh)";
  std::filesystem::path game = GameBinary();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "no game binary at " << game;
  TempDir dir("window-loss-pipe");
  ASSERT_NO_FATAL_FAILURE(RunTheGameAndThen(dir, game, "kill -PIPE $G; sleep 0.5; xdotool windowclose $W"));
  EXPECT_EQ(dir.Read("status"), "0\n");
  EXPECT_NE(dir.Read("report.json").find("\"scenes\""), std::string::npos);
}

}  // namespace
