// The fuzz targets over their seeds and every past finding (tests/fuzz/corpus/<target>/), so
// that what a fuzzer once found stays fixed in the normal suite.
#include <gtest/gtest.h>

#include <filesystem>

#include "BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "fuzz/FuzzTargets.h"
#include "support/PathsGuard.h"

namespace fs = std::filesystem;

namespace {

const fs::path CORPUS = fs::path(MULLOOP_SOURCE_ASSETS).parent_path() / "tests" / "fuzz" / "corpus";

TEST(FuzzCorpusTest, EveryTargetPassesItsCorpus) {
  PathsGuard guard;
  engine::LogCapture quiet;
  for (const FuzzTarget& target : FuzzTargets()) {
    fs::path dir = CORPUS / target.name;
    ASSERT_TRUE(fs::is_directory(dir)) << "no corpus for " << target.name;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::optional<std::string> data = engine::ReadWholeFile(entry.path());
      ASSERT_TRUE(data) << entry.path();
      EXPECT_EQ(target.run(*data), "") << entry.path();
      ++files;
    }
    EXPECT_GT(files, 0) << target.name;
  }
}

}  // namespace
