/*
 * Runs LevelLoaderSaver's static functions against real files: levels, world info and world pack
 * info in a user data directory, and packaged worlds below "Blueprints" in the assets. The
 * LevelFilesTest fixture supplies both trees, the helpers that fill them and a log capture. A
 * typical test puts files in place, calls the loader or saver, then checks the result, the files
 * left on disk and the logged text. Many messages are compared whole, so rewording one in the
 * loader fails tests here. The log keeps growing during a test, so where an error count is checked
 * matters.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "LevelTestSupport.h"
#include "level/WorldPack.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

class LevelLoaderSaverTest : public LevelFilesTest {};

// A world and level number with the directory and file name they must give. The names are
// relative, so one case serves both the user data paths and the resource path.
struct PathCase {
  int world, level;
  const char* worldDir;
  const char* levelFile;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PathCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.worldDir << "/" << c.levelFile; }

class LevelPaths : public LevelFilesTest, public ::testing::WithParamInterface<PathCase> {};

// Three digits are a minimum width, not a limit: 7 becomes 007, while 1234 keeps its four digits.
TEST_P(LevelPaths, HaveAtLeastThreeDigits) {
  const PathCase& c = GetParam();
  fs::path root = engine::Paths::UserDataDir();
  EXPECT_EQ(LevelLoaderSaver::GetRootDirectory(), root);
  EXPECT_EQ(LevelLoaderSaver::GetWorldDirectory(c.world), root / c.worldDir);
  EXPECT_EQ(LevelLoaderSaver::GetLevelPath(c.world, c.level), root / c.worldDir / c.levelFile);
  EXPECT_EQ(LevelLoaderSaver::GetWorldPath(c.world), root / c.worldDir / "worldInfo.json");
  // The resource path is a plain string joined with a forward slash and does not start with the
  // user data root.
  EXPECT_EQ(LevelLoaderSaver::GetWorldDirectoryResources(c.world), std::string("Blueprints/") + c.worldDir);
}

// Covers padding from zero (000), a number that exactly fills the width (123) and numbers beyond
// it (1234 and 1000), which must not be cut.
INSTANTIATE_TEST_SUITE_P(Cases, LevelPaths,
                         ::testing::Values(PathCase{7, 12, "World007", "Blueprint012.json"},
                                           PathCase{0, 0, "World000", "Blueprint000.json"},
                                           PathCase{123, 5, "World123", "Blueprint005.json"},
                                           PathCase{1234, 1000, "World1234", "Blueprint1000.json"}));

// The pack info file ends in ".json" in user data, but its resource path has no extension.
TEST_F(LevelLoaderSaverTest, FixedPaths) {
  EXPECT_EQ(LevelLoaderSaver::GetWorldPackPath(), engine::Paths::UserDataDir() / "worldPackInfo.json");
  EXPECT_EQ(LevelLoaderSaver::GetRootDirectoryResources(), "Blueprints");
  EXPECT_EQ(LevelLoaderSaver::GetWorldPackPathResources(), "Blueprints/worldPackInfo");
}

// SaveLevelToFile takes no world or level number: the target comes from the blueprint's own
// levelInfo, so {7, 12} must land in World007/Blueprint012.json.
TEST_F(LevelLoaderSaverTest, SavesAndLoadsALevelUnderItsOwnLevelInfo) {
  auto blueprint = Blueprint::FromJson(BlueprintJson({7, 12}, 99, {{BlockType::end, 2.5f, 3.5f}}, "t"));
  // Checked before saving, so that the same checks further down prove the save itself created both
  // the folder and the file.
  EXPECT_FALSE(LevelLoaderSaver::WorldFolderExists(7));
  EXPECT_FALSE(LevelLoaderSaver::LevelExistsInFile(7, 12));
  ASSERT_TRUE(LevelLoaderSaver::SaveLevelToFile(*blueprint));
  fs::path path = LevelFile(7, 12);
  EXPECT_TRUE(Logged(LogLevel::info, "Level saved to: " + path.string()));
  EXPECT_TRUE(LevelLoaderSaver::WorldFolderExists(7));
  EXPECT_TRUE(LevelLoaderSaver::LevelExistsInFile(7, 12));
  // The file must hold exactly what the JSON writer returns, with nothing added, not even a final
  // newline.
  EXPECT_EQ(userData.Read("World007/Blueprint012.json"), *LevelJson::Write(*blueprint));
  // A finished save leaves no ".tmp" sibling next to the level.
  EXPECT_FALSE(fs::exists(path.string() + ".tmp"));

  auto back = LevelLoaderSaver::LoadLevelFromFile(7, 12);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->levelInfo, (LevelInfo{7, 12}));
  EXPECT_EQ(back->blueprintInfo.lastModified, 99);
  // 2.5 and 3.5 have exact binary forms, so they can be compared for equality after the trip
  // through text.
  EXPECT_EQ(back->GetTileOfType(BlockType::end)->localPosition, (engine::Vector2{2.5f, 3.5f}));
  EXPECT_EQ(log.Count(LogLevel::error), 0u);
}

TEST_F(LevelLoaderSaverTest, SavingReplacesTheWholeFile) {
  // The old file is 5002 bytes long, far longer than the new one. A save that overwrote without
  // truncating would leave spaces and "{}" after the new JSON.
  WriteUserLevel(1, 0, std::string(5000, ' ') + "{}");
  auto blueprint = Blueprint::FromJson(BlueprintJson({1, 0}));
  ASSERT_TRUE(LevelLoaderSaver::SaveLevelToFile(*blueprint));
  EXPECT_EQ(userData.Read("World001/Blueprint000.json"), BlueprintJson({1, 0}));
}

// JSON cannot express infinity, so this blueprint cannot be written. The failure must come before
// the stored file is touched, which is why the title on disk is still "old".
TEST_F(LevelLoaderSaverTest, AFailedSaveKeepsTheOldFile) {
  WriteUserLevel(2, 0, "old", 1);
  auto blueprint = Blueprint::FromJson(BlueprintJson({2, 0}, 2, {}, "new"));
  // The blueprint was read with an empty tile list, so this tile gets index 0, the index the
  // message names. It is added in memory because no JSON text could have supplied the infinite x.
  blueprint->tileDataList.push_back(std::make_shared<TileData>(
      BlockType::regular, engine::Vector2{std::numeric_limits<float>::infinity(), 0.5f}, 0.0f));
  EXPECT_FALSE(LevelLoaderSaver::SaveLevelToFile(*blueprint));
  EXPECT_TRUE(Logged(LogLevel::error, "Failed to save level to: " + LevelFile(2, 0).string() +
                                          " (tileDataList[0].localPosition.x is not a finite number)"));
  EXPECT_EQ(StoredTitle(2, 0), "old");
}

// Here a directory occupies the level's file name. The save has to fail without removing it, and
// LevelExistsInFile must say false: a path that exists is not enough, it has to be a file.
TEST_F(LevelLoaderSaverTest, ADirectoryInTheWayFailsTheSaveAndStays) {
  fs::create_directories(LevelFile(3, 0));
  auto blueprint = Blueprint::FromJson(BlueprintJson({3, 0}));
  EXPECT_FALSE(LevelLoaderSaver::SaveLevelToFile(*blueprint));
  EXPECT_TRUE(log.ContainsSubstring("Failed to save level to: " + LevelFile(3, 0).string()));
  EXPECT_TRUE(fs::is_directory(LevelFile(3, 0)));
  EXPECT_FALSE(LevelLoaderSaver::LevelExistsInFile(3, 0));
}

// One thing that can sit at a level's path, and the single log line that loading it must give. A
// null content and an empty string differ: the first creates no file, the second an empty one.
struct LoadFailure {
  const char* name;
  const char* content;  // nullptr: no file; "<dir>": a directory
  const char* message;  // with PATH for the file's path
};

void PrintTo(const LoadFailure& c, std::ostream* os) { *os << c.name; }

class LevelLoadFailures : public LevelFilesTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(LevelLoadFailures, AreLoggedWithTheFile) {
  const LoadFailure& c = GetParam();
  fs::path path = LevelFile(4, 2);
  // The null test has to come first, since building a std::string from a null pointer is
  // undefined.
  if (c.content && std::string(c.content) == "<dir>") fs::create_directories(path);
  else if (c.content) WriteUserLevel(4, 2, c.content);
  EXPECT_FALSE(LevelLoaderSaver::LoadLevelFromFile(4, 2));
  std::string expected = c.message;
  // Each message must contain PATH. Without it find would return npos and replace would throw
  // std::out_of_range. The 4 is the length of "PATH".
  expected.replace(expected.find("PATH"), 4, path.string());
  EXPECT_TRUE(Logged(LogLevel::error, expected)) << AllLogged();
  // One entry in total, so the same failure may not be logged again at another level or
  // accompanied by a warning.
  EXPECT_EQ(log.entries().size(), 1u) << AllLogged();
}

// "Failed to load" covers a path with no file to read, whether missing or a directory. "Failed to
// parse" covers content that was read but rejected, with the reason in parentheses. The NotJson
// reason carries the JSON parser's own wording, so changing the parser can change it. The last
// argument turns each case name into the test's suffix, so names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLoadFailures,
    ::testing::Values(
        LoadFailure{"Missing", nullptr, "Failed to load level from: PATH"},
        LoadFailure{"Directory", "<dir>", "Failed to load level from: PATH"},
        LoadFailure{"Empty", "", "Failed to parse level from: PATH (the file is empty)"},
        LoadFailure{"NotJson", "<html>",
                    "Failed to parse level from: PATH (not valid JSON: parse error at line 1, column 1: "
                    "syntax error while parsing value - invalid literal; last read: '<')"},
        LoadFailure{"WrongShape", R"({"levelInfo":{"worldNum":"four"}})",
                    "Failed to parse level from: PATH (levelInfo.worldNum: expected an integer, found a "
                    "string)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelLoaderSaverTest, AnUnreadableFileIsReported) {
  // Permission bits do not stop root, so for root the file would open and the expected failure
  // would not happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  WriteUserLevel(4, 0, "{}");
  fs::permissions(LevelFile(4, 0), fs::perms::none);
  EXPECT_FALSE(LevelLoaderSaver::LoadLevelFromFile(4, 0));
  // The file exists but cannot be opened, which gives "Failed to read" rather than the "Failed to
  // load" of a missing file.
  EXPECT_TRUE(log.ContainsSubstring("Failed to read level from: " + LevelFile(4, 0).string()));
}

// Type 31 sits between two known kinds, so the warning must name index 1 and the list must keep
// its size and order. Saving and loading again proves that the number and the position are written
// back, not replaced by a default.
TEST_F(LevelLoaderSaverTest, AnUnknownBlockKindIsReportedKeptAndSavedAgain) {
  WriteUserLevel(1, 1, R"({"tileDataList":[{"blockType":2},{"blockType":31,"localPosition":{"x":4.5,"y":2.5}},{"blockType":3}],"levelInfo":{"worldNum":1,"levelNum":1}})");
  auto blueprint = LevelLoaderSaver::LoadLevelFromFile(1, 1);
  ASSERT_TRUE(blueprint);
  EXPECT_EQ(blueprint->tileDataList.size(), 3u);
  EXPECT_TRUE(Logged(LogLevel::warning, "Level " + LevelFile(1, 1).string() +
                                            ": tileDataList[1].blockType: block type 31 is not one of 0 "
                                            "to 29; kept as an unknown block"));
  ASSERT_TRUE(LevelLoaderSaver::SaveLevelToFile(*blueprint));
  auto again = LevelLoaderSaver::LoadLevelFromFile(1, 1);
  ASSERT_TRUE(again);
  ASSERT_EQ(again->tileDataList.size(), 3u);
  // Compared as a number because 31 lies outside the known kinds, 0 to 29.
  EXPECT_EQ(static_cast<int>(again->tileDataList[1]->blockType), 31);
  EXPECT_EQ(again->tileDataList[1]->localPosition, (engine::Vector2{4.5f, 2.5f}));
}

TEST_F(LevelLoaderSaverTest, DeletingALevelFile) {
  WriteUserLevel(1, 3, "x", 0);
  EXPECT_TRUE(LevelLoaderSaver::DeleteLevelFile(1, 3));
  EXPECT_FALSE(fs::exists(LevelFile(1, 3)));
  EXPECT_EQ(log.Count(LogLevel::error), 0u);

  // The file is already gone, so the second call fails. It reports this with the same text as a
  // failed load.
  EXPECT_FALSE(LevelLoaderSaver::DeleteLevelFile(1, 3));
  EXPECT_TRUE(Logged(LogLevel::error, "Failed to load level from: " + LevelFile(1, 3).string()));

  // Only files are ours to delete.
  fs::create_directories(LevelFile(1, 4) / "keep");
  EXPECT_FALSE(LevelLoaderSaver::DeleteLevelFile(1, 4));
  EXPECT_TRUE(fs::exists(LevelFile(1, 4) / "keep"));
}

TEST_F(LevelLoaderSaverTest, WorldFolders) {
  EXPECT_TRUE(LevelLoaderSaver::CreateWorldFolder(5));
  EXPECT_TRUE(LevelLoaderSaver::CreateWorldFolder(5));  // already there: no error
  EXPECT_TRUE(LevelLoaderSaver::WorldFolderExists(5));
  WriteUserLevel(5, 0, "a", 0);
  WriteUserLevel(5, 1, "b", 0);
  // The folder still holds two levels, so deleting it has to remove its contents as well.
  EXPECT_TRUE(LevelLoaderSaver::DeleteWorldFolder(5));
  EXPECT_FALSE(LevelLoaderSaver::WorldFolderExists(5));
  // Counted before the next call, which logs an error on purpose.
  EXPECT_EQ(log.Count(LogLevel::error), 0u);

  EXPECT_FALSE(LevelLoaderSaver::DeleteWorldFolder(5));
  EXPECT_TRUE(Logged(LogLevel::error,
                     "Failed find world directory: " + LevelLoaderSaver::GetWorldDirectory(5).string()));
}

TEST_F(LevelLoaderSaverTest, WorldInfoFiles) {
  // The arguments are the world number, then isCustomWorld, trackStats and hasStory, as the JSON
  // below shows. Only the first flag is false, so swapping it with another would be noticed.
  ASSERT_TRUE(LevelLoaderSaver::SaveWorldToFile(WorldInfo(3, false, true, true)));
  fs::path path = LevelLoaderSaver::GetWorldPath(3);
  EXPECT_TRUE(Logged(LogLevel::info, "World saved to: " + path.string()));
  EXPECT_EQ(userData.Read("World003/worldInfo.json"),
            R"({"worldNum":3,"isCustomWorld":false,"trackStats":true,"hasStory":true})");
  EXPECT_EQ(LevelLoaderSaver::LoadWorldFromFile(3), WorldInfo(3, false, true, true));

  EXPECT_FALSE(LevelLoaderSaver::LoadWorldFromFile(4));
  EXPECT_TRUE(Logged(LogLevel::error,
                     "Failed to load world from: " + LevelLoaderSaver::GetWorldPath(4).string()));

  // The text stops after the colon. The file can be read but not parsed, so the message differs
  // from the one for the missing world 4.
  userData.Write("World006/worldInfo.json", "{\"worldNum\":");
  EXPECT_FALSE(LevelLoaderSaver::LoadWorldFromFile(6));
  EXPECT_TRUE(log.ContainsSubstring("Failed to parse world from: " +
                                    LevelLoaderSaver::GetWorldPath(6).string() + " (not valid JSON"));

  // Drops the entries logged so far, so that indexes 0 and 1 below belong to SaveAllWorlds alone.
  log.Clear();
  // World 1 is passed before world 0 to show that worlds are saved in the order given, not sorted
  // by number.
  ASSERT_TRUE(LevelLoaderSaver::SaveAllWorlds({WorldInfo(1, true, false, false), WorldInfo(0, false, true, false)}));
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].message, "World saved to: " + LevelLoaderSaver::GetWorldPath(1).string());
  EXPECT_EQ(log.entries()[1].message, "World saved to: " + LevelLoaderSaver::GetWorldPath(0).string());
  EXPECT_EQ(LevelLoaderSaver::LoadWorldFromFile(1), WorldInfo(1, true, false, false));
}

TEST_F(LevelLoaderSaverTest, WorldPackInfoFile) {
  EXPECT_FALSE(LevelLoaderSaver::WorldPackInfoExistsInFile());
  EXPECT_FALSE(LevelLoaderSaver::LoadWorldPackInfoFromFile());
  EXPECT_TRUE(Logged(LogLevel::error, "Failed to load world pack from: " +
                                          LevelLoaderSaver::GetWorldPackPath().string()));
  // This value is far above 2^53, where a double can no longer hold every integer. Passing through
  // a double would change its last digits, so it must stay a 64-bit integer in both directions.
  ASSERT_TRUE(LevelLoaderSaver::SaveWorldPackInfoToFile(WorldPackInfo{638400000000000123}));
  EXPECT_TRUE(Logged(LogLevel::info, "World Pack Info saved to: " +
                                         LevelLoaderSaver::GetWorldPackPath().string()));
  EXPECT_TRUE(LevelLoaderSaver::WorldPackInfoExistsInFile());
  EXPECT_EQ(userData.Read("worldPackInfo.json"), R"({"modified":638400000000000123})");
  EXPECT_EQ(LevelLoaderSaver::LoadWorldPackInfoFromFile()->modified, 638400000000000123);
}

// Saving a pair is all or nothing: both files appear, or the first keeps its old content although
// its own data was fine. Neither outcome may leave the first level's ".new" file behind.
TEST_F(LevelLoaderSaverTest, SavingTwoLevelsTogether) {
  auto a = Blueprint::FromJson(BlueprintJson({1, 0}, 0, {}, "a"));
  auto b = Blueprint::FromJson(BlueprintJson({2, 5}, 0, {}, "b"));
  ASSERT_TRUE(LevelLoaderSaver::SaveLevelsToFiles(*a, *b));
  EXPECT_EQ(StoredTitle(1, 0), "a");
  EXPECT_EQ(StoredTitle(2, 5), "b");
  EXPECT_FALSE(fs::exists(LevelFile(1, 0).string() + ".new"));

  // When the second cannot be written the first is not written either.
  a->blueprintInfo.title = "a2";
  // A directory sits at Blueprint006.json.new.tmp, a name the save of level {2, 6} needs for its
  // temporary file, so writing the second level fails.
  fs::create_directories(LevelFile(2, 6).string() + ".new.tmp");
  b->levelInfo = {2, 6};
  EXPECT_FALSE(LevelLoaderSaver::SaveLevelsToFiles(*a, *b));
  // The title in memory is already "a2", so "a" can only come from the file saved earlier.
  EXPECT_EQ(StoredTitle(1, 0), "a");
  EXPECT_FALSE(fs::exists(LevelFile(1, 0).string() + ".new"));
}

TEST_F(LevelLoaderSaverTest, ReadsThePackagedWorlds) {
  WritePackInfo(777);
  WritePackagedWorld(0, 2, 10);
  // World 2: blueprints only, names not interpreted.
  WritePackagedLevel(2, "zeta", BlueprintJson({2, 0}, 0, {}, "z"));
  WritePackagedLevel(2, "alpha", BlueprintJson({2, 1}, 0, {}, "a"));
  // World 3: one broken blueprint among good ones.
  WritePackagedWorldInfo(3, WorldInfo(3, true, false, false));
  WritePackagedLevel(3, "good", BlueprintJson({3, 0}));
  WritePackagedLevel(3, "broken", "{");
  // World 20 is beyond what is asked for.
  WritePackagedWorld(20, 1, 10);

  // The limit is exclusive: with 20, World020 is left out.
  WorldPack pack = LevelLoaderSaver::LoadAllWorldsFromResources(20);
  EXPECT_EQ(pack.worldPackInfo.modified, 777);
  ASSERT_EQ(pack.worlds.size(), 3u);
  EXPECT_EQ(pack.worlds[0].worldInfo, WorldInfo(0, false, true, true));
  EXPECT_EQ(pack.worlds[0].folderNum, 0);
  EXPECT_EQ(pack.worlds[0].blueprints.size(), 2u);
  // World002 has no world info, so it gets a default WorldInfo, yet folderNum still gives 2 from
  // the directory.
  EXPECT_EQ(pack.worlds[1].worldInfo, WorldInfo{});
  EXPECT_EQ(pack.worlds[1].folderNum, 2);
  ASSERT_EQ(pack.worlds[1].blueprints.size(), 2u);
  EXPECT_EQ(pack.worlds[1].blueprints[0]->blueprintInfo.title, "a");  // in the resources' order
  // "alpha" comes first although it was written after "zeta". Its level number comes from the JSON
  // inside, not from its name or position.
  EXPECT_EQ(pack.worlds[1].blueprints[0]->levelInfo, (LevelInfo{2, 1}));
  EXPECT_EQ(pack.worlds[2].worldInfo, WorldInfo(3, true, false, false));
  // The broken blueprint is dropped and logged, and the world keeps its good one.
  EXPECT_EQ(pack.worlds[2].blueprints.size(), 1u);
  EXPECT_TRUE(log.ContainsSubstring("Failed to parse level from: Blueprints/World003/broken (not valid JSON"));
}

// The extension decides, not the content: Level2.txt and Level3.json.bak hold valid blueprints and
// must still be left out.
TEST_F(LevelLoaderSaverTest, OnlyJsonFilesArePackagedLevels) {
  WritePackInfo(5);
  WritePackagedWorld(1, 4, 5);
  // A backup named like the level it copies, a note, a desktop's index file, a text copy.
  assets.Write("Blueprints/World001/Level3.json.bak", BlueprintJson({1, 3}));
  assets.Write("Blueprints/World001/README.md", "# notes");
  // The length is passed because the data starts with zero bytes; built from the pointer alone,
  // the string would be empty.
  assets.Write("Blueprints/World001/.DS_Store", std::string("\0\0\0\1Bud1", 8));
  assets.Write("Blueprints/World001/Level2.txt", BlueprintJson({1, 9}));
  // A directory of strays only is no world.
  assets.Write("Blueprints/World002/Blueprint000.json.orig", BlueprintJson({2, 0}));

  WorldPack pack = LevelLoaderSaver::LoadAllWorldsFromResources(20);
  ASSERT_EQ(pack.worlds.size(), 1u);
  ASSERT_EQ(pack.worlds[0].blueprints.size(), 4u);
  for (int l = 0; l < 4; ++l) EXPECT_EQ(pack.worlds[0].blueprints[l]->levelInfo, LevelInfo(1, l));
  EXPECT_EQ(log.Count(LogLevel::error), 0u) << AllLogged();
  // One warning per directory, not per file: five strays give two warnings. The names are listed
  // in sorted order, and World002 gets its warning although it yields no world.
  EXPECT_EQ(log.Count(LogLevel::warning), 2u) << AllLogged();
  EXPECT_TRUE(Logged(LogLevel::warning, "Ignored files that are not levels in Blueprints/World001: "
                                        ".DS_Store, Level2.txt, Level3.json.bak, README.md"));
  EXPECT_TRUE(Logged(LogLevel::warning,
                     "Ignored files that are not levels in Blueprints/World002: Blueprint000.json.orig"));
}

// Without the pack info the time falls back to 0 and an error is logged, but the worlds still
// load.
TEST_F(LevelLoaderSaverTest, MissingPackagedWorldPackInfo) {
  WritePackagedWorld(0, 1, 10);
  WorldPack pack = LevelLoaderSaver::LoadAllWorldsFromResources(20);
  EXPECT_EQ(pack.worldPackInfo.modified, 0);
  EXPECT_EQ(pack.worlds.size(), 1u);
  EXPECT_TRUE(Logged(LogLevel::error, "Failed to load world pack from: Blueprints/worldPackInfo"));
}

}  // namespace
