// A game killed at any moment while it saves loses nothing it had saved: each stored document is
// the old one or the new one, whole and readable, progress never goes back, and the half-written
// temporary files of the kill are gone after the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "app/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StoredSettings.h"
#include "play/LevelStats.h"
#include "play/ProgressLoaderSaver.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;
using engine::StoredSettings;

namespace {

constexpr const char* DIR_VARIABLE = "MULLOOP_KILL_TEST_DIR";
constexpr const char* COUNTER = "killTestSaves";
constexpr int KILLS = 24;

int CompletedLevels() {
  int completed = 0;
  for (int level = 0; level < 16; ++level)
    if (auto p = ProgressLoaderSaver::GetLevelProgress(LevelInfo(1, level)); p && p->levelStats.isCompleted) ++completed;
  return completed;
}

// What a game left in the data dir, read as the next start reads it.
struct Stored {
  bool settingsValid = false;
  int saves = 0;
  int completed = 0;
};

Stored ReadStored(const fs::path& dir) {
  Stored s;
  std::optional<std::string> text = engine::ReadWholeFile(dir / StoredSettings::FILE_NAME);
  if (!text) return s;  // not saved yet: the first kill may come before the first save
  s.settingsValid = !nlohmann::json::parse(*text, nullptr, false).is_discarded();
  StoredSettings::Reload();
  ProgressLoaderSaver::Reset();
  s.saves = StoredSettings::GetInt(COUNTER);
  s.completed = CompletedLevels();
  return s;
}

// The child: saves settings and progress as fast as it can until it is killed.
TEST(KillWhileSaving, DISABLED_ChildSavesUntilKilled) {
  const char* dir = std::getenv(DIR_VARIABLE);
  if (!dir) GTEST_SKIP() << "run by KillWhileSaving.EveryKillLeavesTheOldOrTheNewDocuments";
  engine::Paths::SetUserDataDir(dir);
  StoredSettings::Reload();
  ProgressLoaderSaver::Reset();
  LevelStats stats;
  stats.isCompleted = true;
  stats.time = 3.5f;
  stats.realtime = 4;
  stats.jumps = 2;
  for (;;) {
    int n = StoredSettings::GetInt(COUNTER) + 1;
    StoredSettings::SetInt(COUNTER, n);
    StoredSettings::SetInt("music", n % 101);
    ProgressLoaderSaver::CompleteLevel(LevelInfo(1, n % 16), stats, false);
    StoredSettings::Save();
  }
}

TEST(KillWhileSaving, EveryKillLeavesTheOldOrTheNewDocuments) {
  PathsGuard guard;
  TempDir dir("kill");
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string dirSetting = std::string(DIR_VARIABLE) + "=" + data.string();
  std::mt19937 random(12345);
  Stored last;
  int midWrite = 0;
  for (int kill = 0; kill < KILLS; ++kill) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(dirSetting);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=KillWhileSaving.DISABLED_ChildSavesUntilKilled";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    // Kill it once it is saving, at a different moment each time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && !fs::exists(data / StoredSettings::FILE_NAME))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data, ec)) midWrite += entry.path().extension() == ".tmp";
    engine::Paths::SetUserDataDir(data);
    engine::LogCapture log;
    Stored now = ReadStored(data);
    ASSERT_TRUE(now.settingsValid) << "after kill " << kill;
    EXPECT_EQ(log.Count(engine::LogLevel::error), 0u) << "after kill " << kill;
    EXPECT_GE(now.saves, last.saves) << "settings went back after kill " << kill;
    EXPECT_GE(now.completed, last.completed) << "progress went back after kill " << kill;
    last = now;
  }
  EXPECT_GT(last.saves, 0) << "no child ever saved; the kills tested nothing";
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_NE(entry.path().extension(), ".corrupt") << "a document was found damaged: " << entry.path();
  std::cout << "[          ] " << KILLS << " kills, " << last.saves << " saves, " << midWrite
            << " left a temporary file behind\n";

  // The next start clears what the kills left half-written, also where it writes nothing itself
  // (a level the editor was saving when the game was killed).
  dir.Write("data/World005/Blueprint000.json.tmp", "{\"tileDataList\":[");
  CommandLineOptions o;
  o.headless = true;
  o.frames = 1;
  o.dataDir = data.string();
  ASSERT_EQ(RunApplication(o, "mulloop"), 0);
  for (const auto& entry : fs::recursive_directory_iterator(data))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << " was left after the next start";
}

}  // namespace
