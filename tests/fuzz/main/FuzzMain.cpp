// libFuzzer's entry for one reader, chosen when built (MULLOOP_FUZZ_TARGET); see tools/fuzz.sh.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzTarget* target = [] {
    for (const FuzzTarget& t : FuzzTargets())
      if (std::strcmp(t.name, MULLOOP_FUZZ_TARGET) == 0) return &t;
    std::abort();
  }();
  static engine::LogCapture quiet;  // the readers' complaints are expected; keep them out of the way
  quiet.Clear();
  std::string problem = target->run(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", target->name, problem.c_str());
    std::abort();
  }
  return 0;
}
