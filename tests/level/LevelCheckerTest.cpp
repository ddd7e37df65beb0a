/*
 * Runs LevelChecker::Run on level files that each test writes itself, then compares the whole
 * printed text and the exit code. An empty directory argument makes it check the packaged levels,
 * while any other path makes it check the files under that path. The exit code is 0 when no
 * problem was found, 1 when there was at least one and 2 when the path is not a directory.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "LevelTestSupport.h"
#include "level/LevelChecker.h"

namespace {

class LevelCheckerTest : public LevelFilesTest {
 protected:
  // Gives the JSON of a level with one start, one goal and three gems, the counts the checker asks
  // for. Tiles in extra come after these, so a test can add a single fault: one more start tile
  // makes the checker report 2 starts.
  static std::string Good(LevelInfo info, std::vector<TileSpec> extra = {}) {
    std::vector<TileSpec> tiles = {{BlockType::start, 0.5f, 0.5f},
                                   {BlockType::end, 5.5f, 0.5f},
                                   {BlockType::valuable, 1.5f, 1.5f},
                                   {BlockType::valuable, 2.5f, 1.5f},
                                   {BlockType::valuable, 3.5f, 1.5f}};
    tiles.insert(tiles.end(), extra.begin(), extra.end());
    return BlueprintJson(info, 1, tiles);
  }
  // An empty dir selects the packaged levels. The exit code comes back through the pointer, which
  // must not be null because it is written without a check.
  std::string Lines(int* exitCode, const std::filesystem::path& dir = {}) {
    std::ostringstream out;
    *exitCode = LevelChecker::Run(dir, out);
    return out.str();
  }
};

TEST_F(LevelCheckerTest, CleanPackagedLevelsPass) {
  WritePackInfo(5);
  WritePackagedWorldInfo(0, WorldInfo(0, false, true, true));
  // The file names a and b hold no number, so the levels count as 0 and 1 by their levelInfo.
  WritePackagedLevel(0, "a", Good({0, 0}));
  WritePackagedLevel(0, "b", Good({0, 1}));
  int exitCode = -1;
  EXPECT_EQ(Lines(&exitCode), "Checked 2 levels: 0 problems\n");
  EXPECT_EQ(exitCode, 0);
}

TEST_F(LevelCheckerTest, FilesThatAreNotJsonAreNamedAndNotCheckedAsLevels) {
  WritePackInfo(5);
  WritePackagedWorldInfo(0, WorldInfo(0, false, true, true));
  WritePackagedLevel(0, "Blueprint000", Good({0, 0}));
  // This holds a complete level, so reading it would raise the count to 2 levels. Its ending alone
  // makes it a problem.
  assets.Write("Blueprints/World000/Blueprint000.json.bak", Good({0, 0}));
  assets.Write("Blueprints/World000/README.md", "# notes");
  int exitCode = -1;
  EXPECT_EQ(Lines(&exitCode),
            "Blueprints/World000/Blueprint000.json.bak: not a .json file: the game ignores it\n"
            "Blueprints/World000/README.md: not a .json file: the game ignores it\n"
            "Checked 1 level: 2 problems\n");
  EXPECT_EQ(exitCode, 1);
}

TEST_F(LevelCheckerTest, EveryProblemGetsALine) {
  WritePackInfo(5);
  WritePackagedWorldInfo(0, WorldInfo(0, false, true, true));
  WritePackagedLevel(0, "a", Good({0, 0}));
  WritePackagedLevel(0, "b", BlueprintJson({0, 1}, 1, {{BlockType::end, 1.5f, 0.5f}, {BlockType::end, 2.5f, 0.5f}}));
  // Cut off after 17 characters, so the parser reports column 18. The file still counts as checked
  // but has no level number to offer: World000 is left with the three numbers 0, 1 and 3, which
  // should be 0 to 2, so level 2 is reported.
  WritePackagedLevel(0, "c", "{\"tileDataList\":[");
  // An unknown block type does not stop the reading, so the same file also gets its lines for
  // start, goal and gems.
  WritePackagedLevel(0, "d", R"({"tileDataList":[{"blockType":44}],"levelInfo":{"worldNum":0,"levelNum":3}})");
  // World001 gets no worldInfo and its one level says world 2, and each of these gives a line.
  WritePackagedLevel(1, "a", Good({2, 0}));
  int exitCode = -1;
  std::string text = Lines(&exitCode);
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(text,
            "Blueprints/World000/b: level 0/1: no start\n"
            "Blueprints/World000/b: level 0/1: 2 goals, more than one\n"
            "Blueprints/World000/b: level 0/1: 0 gems, not 3\n"
            "Blueprints/World000/c: bad JSON: not valid JSON: parse error at line 1, column 18: syntax "
            "error while parsing value - unexpected end of input; expected '[', '{', or a literal\n"
            "Blueprints/World000/d: level 0/3: unknown block kind: tileDataList[0].blockType: block type 44 "
            "is not one of 0 to 29; kept as an unknown block\n"
            "Blueprints/World000/d: level 0/3: no start\n"
            "Blueprints/World000/d: level 0/3: no goal\n"
            "Blueprints/World000/d: level 0/3: 0 gems, not 3\n"
            "Blueprints/World000: levels are not numbered 0 to 2 (level 2 is missing)\n"
            "Blueprints/World001/a: level 2/0: level belongs to world 2\n"
            "Blueprints/World001: no worldInfo\n"
            "Checked 5 levels: 11 problems\n");
}

TEST_F(LevelCheckerTest, AMissingWorldPackInfoIsAProblem) {
  WritePackagedWorldInfo(0, WorldInfo(0, false, true, true));
  WritePackagedLevel(0, "a", Good({0, 0}));
  int exitCode = -1;
  EXPECT_EQ(Lines(&exitCode), "Blueprints/worldPackInfo: unreadable or missing world pack info\n"
                              "Checked 1 level: 1 problem\n");
  EXPECT_EQ(exitCode, 1);
}

TEST_F(LevelCheckerTest, ChecksEveryLevelFileUnderADirectory) {
  WriteUserLevel(0, 0, Good({0, 0}));
  WriteUserLevel(0, 1, Good({0, 1}, {{BlockType::start, 9.5f, 0.5f}}));
  WriteUserLevel(3, 0, "");
  // Neither this nor the next two files add to the count of 3, and unlike the stray files among
  // the packaged levels, notes.txt gets no line of its own.
  WriteUserWorldInfo(WorldInfo(0, false, false, false));
  userData.Write("worldPackInfo.json", "{\"modified\":12}");
  userData.Write("notes.txt", "not a level");
  int exitCode = -1;
  std::string text = Lines(&exitCode, userData.path());
  std::string root = userData.path().string();
  EXPECT_EQ(text, root + "/World000/Blueprint001.json: level 0/1: 2 starts, more than one\n" + root +
                      "/World003/Blueprint000.json: bad JSON: the file is empty\n"
                      "Checked 3 levels: 2 problems\n");
  EXPECT_EQ(exitCode, 1);
}

TEST_F(LevelCheckerTest, ADirectoryThatIsNotOneIsNamedWithExitCodeTwo) {
  userData.Write("plain.json", "{}");
  // A plain file and a path that does not exist end the same way, with one line and no closing
  // count.
  for (const std::filesystem::path& dir : {userData.path() / "plain.json", userData.path() / "missing"}) {
    int exitCode = -1;
    EXPECT_EQ(Lines(&exitCode, dir), dir.string() + ": not a directory\n");
    EXPECT_EQ(exitCode, 2) << dir;
  }
}

}  // namespace

namespace {

// The game's own files beside the level folders of a user data dir are not levels; a file of
// the same name inside a world folder still is checked.
TEST_F(LevelCheckerTest, TheGamesOwnFilesInAUserDataDirAreNotLevels) {
  WriteUserLevel(1, 0, Good({1, 0}));
  userData.Write("settings.json", "{\"language\":\"de\"}");
  userData.Write("progress.json", "{}");
  userData.Write("editor_recovery.json", "{\"world\":1,\"level\":0,\"blueprint\":\"\"}");
  // An empty object reads as level 0/0 with no tiles, hence the three problems.
  userData.Write("World001/settings.json", "{}");
  int exitCode = -1;
  std::string text = Lines(&exitCode, userData.path());
  std::string root = userData.path().string();
  EXPECT_EQ(text, root + "/World001/settings.json: level 0/0: no start\n" + root +
                      "/World001/settings.json: level 0/0: no goal\n" + root +
                      "/World001/settings.json: level 0/0: 0 gems, not 3\n"
                      "Checked 2 levels: 3 problems\n");
  EXPECT_EQ(exitCode, 1);
}

}  // namespace
