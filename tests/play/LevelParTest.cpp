// A level's par comes from the file beside its solutions; anything but a positive shot count
// there means the level has no par, never a wrong one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/storage/Paths.h"
#include "play/LevelPar.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

namespace {

class LevelParTest : public testing::Test {
 protected:
  PathsGuard guard;
  TempDir dir{"par"};
  void SetUp() override { engine::Paths::SetAssetsDir(dir.path()); }
  void Write(LevelInfo level, const std::string& text) {
    std::filesystem::create_directories(LevelPar::File(level).parent_path());
    std::ofstream(LevelPar::File(level), std::ios::binary) << text;
  }
};

TEST_F(LevelParTest, ReadsTheShotsBesideTheSolutions) {
  Write(LevelInfo(2, 7), R"({"shots": 5, "tries": 4921, "solver": {"beam": 10}})");
  EXPECT_EQ(LevelPar::File(LevelInfo(2, 7)), dir.path() / "Solutions" / "World002" / "Level007.par.json");
  EXPECT_EQ(LevelPar::Shots(LevelInfo(2, 7)), 5);
  EXPECT_EQ(LevelPar::Shots(LevelInfo(2, 8)), std::nullopt);  // no file
}

TEST_F(LevelParTest, AnythingButAPositiveCountIsNoPar) {
  const std::string cases[] = {"", "not json", "[]", R"({"tries": 3})", R"({"shots": "3"})", R"({"shots": 0})",
                               R"({"shots": -2})", R"({"shots": 2.5})"};
  for (const std::string& text : cases) {
    Write(LevelInfo(3, 1), text);
    EXPECT_EQ(LevelPar::Shots(LevelInfo(3, 1)), std::nullopt) << text;
  }
}

}  // namespace
