// Memory over a long session: the real game plays the whole story from its packaged solutions
// again and again in one process (as --autoplay does), and the resident memory is read after
// the first round, halfway and at the end. A leak shows as growth between the first and the last.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Application.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SoakStoryAutoplay(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  fs::path dir = fs::temp_directory_path() / ("mulloop-soak-" + std::to_string(::getpid()));
  engine::LogCapture quiet;
  double first = 0, middle = 0, last = 0;
  int failures = 0;
  for (auto _ : state) {
    for (int round = 1; round <= rounds; ++round) {
      fs::remove_all(dir);
      CommandLineOptions o;
      o.headless = true;
      o.autoplay = true;
      o.seed = 1;
      o.dataDir = (dir / "data").string();
      failures += RunApplication(o, "mulloop") != 0;
      quiet.Clear();
      if (round == 1) first = ResidentMiB();
      if (round == (rounds + 1) / 2) middle = ResidentMiB();
      if (round == rounds) last = ResidentMiB();
    }
  }
  fs::remove_all(dir);
  state.counters["rssFirstMiB"] = first;
  state.counters["rssMiddleMiB"] = middle;
  state.counters["rssLastMiB"] = last;
  state.counters["growthPercent"] = first > 0 ? (last - first) / first * 100 : 0;
  state.counters["failedRounds"] = failures;
}
BENCHMARK(BM_SoakStoryAutoplay)->Arg(20)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
