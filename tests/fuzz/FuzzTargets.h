#pragma once
#include <string>
#include <string_view>
#include <vector>

// Every reader of outside data, as a function of the bytes it is given: what libFuzzer drives
// (tests/fuzz/main) and what the suite runs over the corpus and the past findings
// (tests/fuzz/corpus/<name>/). Where the format has a writer, the target also checks that what
// was read writes out, reads back and writes out the same. A target gives "" when all is well,
// else what went wrong; a crash is a finding too.
struct FuzzTarget {
  const char* name;
  std::string (*run)(std::string_view data);
};

const std::vector<FuzzTarget>& FuzzTargets();
