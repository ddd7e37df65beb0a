/*
 * Checks how level files are found, copied, read, saved and rearranged by BlueprintHolder, both in
 * memory and on disk. The fixtures choose between two modes: packaged levels used in place, or
 * copied to the user data directory first. A test writes its files, makes the first call to the
 * holder, which loads them, and then compares held levels, stored files and log. Files must
 * therefore be in place before that first call; BlueprintHolder::Reset stands for a new start of
 * the game and lets them be read again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "LevelTestSupport.h"
#include "level/Ticks.h"
#include "platform/DeveloperMode.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

// Level times are given relative to this value. It must stay in the past, because one test expects
// a freshly stamped creation time to be greater.
constexpr std::int64_t PACK_TIME = 638400000000000000;  // a day in 2024

// Runs with copying switched off. The switch is a static that outlives a test, so each fixture
// sets it in its constructor, which googletest runs before SetUp.
class PackagedMode : public LevelFilesTest {
 protected:
  PackagedMode() { FeaturesManager::disableCopyLevelsToLocalStorage = true; }
};

// Runs with copying switched on, and adds helpers that prepare user files and look at the result.
// Titles made here begin with L and packaged ones with P, so a title alone tells where a level
// came from.
class CopyMode : public LevelFilesTest {
 protected:
  CopyMode() { FeaturesManager::disableCopyLevelsToLocalStorage = false; }

  // Level files made by hand, with the packaged set older than them, so nothing is copied.
  void UserWorld(const WorldInfo& info, int levels) {
    // Writes the header and then levels numbered from 0 without a gap. Level 2 of world 1 gets the
    // title L1.2 and the time 102. The title stays with the content when levels are moved, which
    // is how later checks follow it.
    WriteUserWorldInfo(info);
    for (int l = 0; l < levels; ++l)
      WriteUserLevel(info.worldNum, l, "L" + std::to_string(info.worldNum) + "." + std::to_string(l), 100 + l);
  }
  // The packaged set has time 1 and the recorded one 1000, so the packaged set is not newer. The
  // 1000 also serves as the starting pack time in the tests about saving.
  void NothingToCopy() {
    WritePackInfo(1);
    userData.Write("worldPackInfo.json", LevelJson::Write(WorldPackInfo{1000}));
  }
  // Asks whether the level is held before fetching it, because fetching a level that is not held
  // may read it from disk and change what is being checked. It also makes sure that the held
  // blueprint carries the number it was found under.
  std::string HeldTitle(LevelInfo info) {
    if (!BlueprintHolder::IsHoldingBlueprint(info)) return "<not held>";
    auto blueprint = BlueprintHolder::GetBlueprint(info);
    EXPECT_EQ(blueprint->levelInfo, info);
    return blueprint->blueprintInfo.title;
  }
  // Looks in the ordered list of levels, which is separate from the held blueprints: a level can
  // be held wrongly and still be listed, or the other way round.
  bool ListsLevel(LevelInfo info) {
    const auto& levels = BlueprintHolder::loadedLevels();
    return std::find(levels.begin(), levels.end(), info) != levels.end();
  }
  // Counts log messages by the part they share, so levels, world headers and pack info are all
  // included. Zero means that none of these was written.
  size_t Saves() const {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.message.find(" saved to: ") != std::string::npos;
    return n;
  }
  // Makes every write of that level file fail, as a full disk would.
  void BlockWrites(int world, int level) {
    // A directory takes the name of the temporary file that a level is written through, so that
    // file cannot be opened. The finished level file beside it stays readable, and writes to other
    // levels still work.
    fs::create_directories(LevelFile(world, level).string() + ".tmp");
  }
};

// --- packaged mode -----------------------------------------------------------------------------

TEST_F(PackagedMode, HoldsThePackagedLevelsAndWritesNothing) {
  WritePackInfo(PACK_TIME);
  WritePackagedWorld(0, 2, 5);
  WritePackagedWorld(1, 3, 5);
  EXPECT_EQ(BlueprintHolder::loadedWorlds(),
            (std::vector<WorldInfo>{WorldInfo(0, false, true, true), WorldInfo(1, false, true, true)}));
  EXPECT_EQ(BlueprintHolder::levelCount(), (std::map<std::int32_t, std::int32_t>{{0, 2}, {1, 3}}));
  EXPECT_EQ(BlueprintHolder::loadedLevels(),
            (std::vector<LevelInfo>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(BlueprintHolder::GetBlueprint({1, 2})->blueprintInfo.title, "P1.2");
  // Two requests must return the same object, so that a change made through one pointer is seen
  // through the other.
  EXPECT_EQ(BlueprintHolder::GetBlueprint({1, 2}), BlueprintHolder::GetBlueprint({1, 2}));
  EXPECT_TRUE(BlueprintHolder::DoesWorldExist(1));
  EXPECT_FALSE(BlueprintHolder::DoesWorldExist(2));
  EXPECT_EQ(BlueprintHolder::GetWorldInfo(1), WorldInfo(1, false, true, true));
  // Packaged mode does not take over the packaged time: it stays 0 although the file says
  // PACK_TIME.
  EXPECT_EQ(BlueprintHolder::worldPackInfo().modified, 0);
  EXPECT_TRUE(fs::is_empty(userData.path()));
  EXPECT_EQ(log.Count(LogLevel::error) + log.Count(LogLevel::warning), 0u) << AllLogged();
}

// World 3 has levels but no header, and the missing header reads as world 0. Without the
// correction it would be mixed up with the real world 0, which is present here for that reason.
TEST_F(PackagedMode, AWorldWithoutAHeaderTakesItsFolderNumber) {
  WritePackInfo(PACK_TIME);
  WritePackagedWorld(0, 1, 5);
  WritePackagedLevel(3, "a", BlueprintJson({3, 0}));
  WritePackagedLevel(3, "b", BlueprintJson({3, 1}));
  EXPECT_EQ(BlueprintHolder::loadedWorlds().size(), 2u);
  EXPECT_EQ(BlueprintHolder::GetWorldInfo(3), WorldInfo(3, false, false, false));
  EXPECT_EQ(BlueprintHolder::LevelCountOf(0), 1);
  EXPECT_EQ(BlueprintHolder::LevelCountOf(3), 2);
  EXPECT_TRUE(Logged(LogLevel::warning, "World info of Blueprints/World003 says world 0; world 3 is used"));
}

// The returned header has number 0, not 9, so it cannot be told from a plain world 0 by its value.
// Callers who need to know must ask DoesWorldExist first.
TEST_F(PackagedMode, AnUnknownWorldGivesAZeroHeader) {
  WritePackInfo(PACK_TIME);
  WritePackagedWorld(2, 1, 5);
  EXPECT_EQ(BlueprintHolder::GetWorldInfo(9), WorldInfo(0, false, false, false));
  EXPECT_TRUE(Logged(LogLevel::error, "World does not exist"));
}

// Both files claim to be level 0/0. The count must follow the distinct levels and not the files: 2
// files, 1 level.
TEST_F(PackagedMode, TwoPackagedLevelsWithOneIdentityKeepTheFirst) {
  WritePackInfo(PACK_TIME);
  WritePackagedLevel(0, "a", BlueprintJson({0, 0}, 0, {}, "first"));
  WritePackagedLevel(0, "b", BlueprintJson({0, 0}, 0, {}, "second"));
  EXPECT_EQ(BlueprintHolder::GetBlueprint({0, 0})->blueprintInfo.title, "first");
  EXPECT_EQ(BlueprintHolder::loadedLevels().size(), 1u);
  EXPECT_TRUE(Logged(LogLevel::error, "Already holding this blueprint"));
  // The second copy is no level of its own: story play must not move on to a level 0:1.
  EXPECT_EQ(BlueprintHolder::LevelCountOf(0), 1);
}

// Three user worlds cover the three outcomes: 4 is custom and has a free number, so it is loaded;
// 5 is not marked custom and is passed over; 1 is custom, but its number is already used by a
// packaged world.
TEST_F(PackagedMode, ThePlayersCustomWorldsAreReadFromTheUserDataDirectory) {
  WritePackInfo(PACK_TIME);
  WritePackagedWorld(1, 2, 5);
  WriteUserWorldInfo(WorldInfo(4, true, false, false));
  WriteUserLevel(4, 0, "mine", 3);
  WriteUserLevel(4, 1, "mine too", 3);
  WriteUserWorldInfo(WorldInfo(5, false, true, true));  // an old copy of packaged levels: not the player's
  WriteUserLevel(5, 0, "copy", 3);
  WriteUserWorldInfo(WorldInfo(1, true, false, false));  // a packaged world's number stays packaged
  WriteUserLevel(1, 0, "shadow", 3);

  EXPECT_EQ(BlueprintHolder::loadedWorlds(),
            (std::vector<WorldInfo>{WorldInfo(1, false, true, true), WorldInfo(4, true, false, false)}));
  EXPECT_EQ(BlueprintHolder::LevelCountOf(4), 2);
  EXPECT_EQ(BlueprintHolder::GetBlueprint({4, 1})->blueprintInfo.title, "mine too");
  EXPECT_FALSE(BlueprintHolder::DoesWorldExist(5));
  EXPECT_EQ(BlueprintHolder::GetBlueprint({1, 0})->blueprintInfo.title, "P1.0");
}

// Level 0/7 lies behind a gap and is not loaded at the start. DoesLevelExist finds its file, and
// the first GetBlueprint reads it and keeps it from then on.
TEST_F(PackagedMode, ALevelThatIsNotHeldIsReadFromTheUserDataDirectory) {
  WritePackInfo(PACK_TIME);
  WritePackagedWorld(0, 1, 5);
  WriteUserLevel(0, 7, "mine", 3);
  EXPECT_TRUE(BlueprintHolder::DoesLevelExist({0, 7}));
  EXPECT_FALSE(BlueprintHolder::DoesLevelExist({0, 8}));
  EXPECT_EQ(BlueprintHolder::GetBlueprint({0, 7})->blueprintInfo.title, "mine");
  EXPECT_TRUE(BlueprintHolder::IsHoldingBlueprint({0, 7}));

  // Without a file the result is null, and both the failed read and the missing blueprint are
  // logged.
  EXPECT_EQ(BlueprintHolder::GetBlueprint({0, 8}), nullptr);
  EXPECT_TRUE(Logged(LogLevel::error, "Failed to load level from: " + LevelFile(0, 8).string()));
  EXPECT_TRUE(Logged(LogLevel::error, "Blueprint doesn't exist"));
}

// The world has levels 0 and 1, so the duplicate becomes 0/2. Its stored title is still P0.1,
// since only the number changes. The packaged level stays where it is; the new file goes to the
// user data directory.
TEST_F(PackagedMode, ChangesAreWrittenToTheUserDataDirectory) {
  WritePackInfo(PACK_TIME);
  WritePackagedWorld(0, 2, 5);
  auto copy = BlueprintHolder::DuplicateBlueprint({0, 1});
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->levelInfo, (LevelInfo{0, 2}));
  EXPECT_EQ(StoredTitle(0, 2), "P0.1");
  EXPECT_EQ(BlueprintHolder::LevelCountOf(0), 3);
}

// --- copy mode: copying the packaged levels ----------------------------------------------------

TEST_F(CopyMode, FirstStartCopiesEverythingAndSecondStartNothing) {
  WritePackInfo(PACK_TIME);
  WritePackagedWorld(0, 2, PACK_TIME - 10);
  WritePackagedWorld(1, 1, PACK_TIME - 20);

  // This first request triggers the copy. The files, log lines and pack time checked below are all
  // results of it.
  EXPECT_EQ(BlueprintHolder::levelCount(), (std::map<std::int32_t, std::int32_t>{{0, 2}, {1, 1}}));
  EXPECT_EQ(userData.Read("worldPackInfo.json"), LevelJson::Write(WorldPackInfo{PACK_TIME}));
  EXPECT_EQ(userData.Read("World000/worldInfo.json"), LevelJson::Write(WorldInfo(0, false, true, true)));
  EXPECT_EQ(userData.Read("World001/worldInfo.json"), LevelJson::Write(WorldInfo(1, false, true, true)));
  EXPECT_EQ(StoredTitle(0, 0), "P0.0");
  EXPECT_EQ(StoredTitle(0, 1), "P0.1");
  EXPECT_EQ(StoredTitle(1, 0), "P1.0");
  EXPECT_TRUE(Logged(LogLevel::info, "Updated 3 blueprint files"));
  EXPECT_TRUE(Logged(LogLevel::info, "Level saved to: " + LevelFile(1, 0).string()));
  // Three levels are saved, but the pack time is written once, for the set as a whole.
  EXPECT_EQ(CountLogged("World Pack Info saved to: " + LevelLoaderSaver::GetWorldPackPath().string()), 1u);
  EXPECT_FALSE(log.ContainsSubstring("Did not update world pack"));
  EXPECT_EQ(log.Count(LogLevel::error) + log.Count(LogLevel::warning), 0u) << AllLogged();
  EXPECT_EQ(BlueprintHolder::worldPackInfo().modified, PACK_TIME);
  // The first save stamps the copy; its modification time is the packaged one.
  auto held = BlueprintHolder::GetBlueprint({0, 1});
  EXPECT_GT(held->blueprintInfo.created, PACK_TIME);
  EXPECT_EQ(held->blueprintInfo.lastModified, PACK_TIME - 10);

  // The file is kept as text before the simulated restart. Comparing the text afterwards shows a
  // rewrite that changed any value, such as a new creation stamp. The log is cleared too, so the
  // save count covers the second start only.
  std::string before = userData.Read("World000/Blueprint001.json");
  BlueprintHolder::Reset();
  log.Clear();
  EXPECT_EQ(BlueprintHolder::loadedLevels(), (std::vector<LevelInfo>{{0, 0}, {0, 1}, {1, 0}}));
  EXPECT_EQ(Saves(), 0u) << AllLogged();
  EXPECT_FALSE(log.ContainsSubstring("Did not update world pack"));
  EXPECT_FALSE(log.ContainsSubstring("Updated "));
  EXPECT_EQ(log.Count(LogLevel::error) + log.Count(LogLevel::warning), 0u) << AllLogged();
  EXPECT_EQ(userData.Read("World000/Blueprint001.json"), before);
}

TEST_F(CopyMode, NewerPackagedLevelsReplaceAllButExistingCustomWorlds) {
  // The recorded time is 1000 ticks older than the packaged one, which makes the update run.
  userData.Write("worldPackInfo.json", LevelJson::Write(WorldPackInfo{PACK_TIME - 1000}));
  UserWorld(WorldInfo(0, false, true, true), 3);          // a packaged world with an extra level
  UserWorld(WorldInfo(4, true, false, false), 2);         // a player's world
  WritePackInfo(PACK_TIME);
  WritePackagedWorld(0, 2, PACK_TIME);
  WritePackagedWorld(4, 1, PACK_TIME, /*custom=*/true);   // packaged under a custom world's number
  WritePackagedWorld(6, 1, PACK_TIME, /*custom=*/true);   // a custom world not there yet

  EXPECT_EQ(BlueprintHolder::LevelCountOf(0), 2);
  EXPECT_EQ(StoredTitle(0, 0), "P0.0");
  EXPECT_EQ(StoredTitle(0, 1), "P0.1");
  EXPECT_EQ(StoredTitle(0, 2), "<missing>");  // only in the user data directory: gone
  EXPECT_EQ(StoredTitle(4, 0), "L4.0");       // the custom world keeps its files
  EXPECT_EQ(StoredTitle(4, 1), "L4.1");
  EXPECT_EQ(BlueprintHolder::GetWorldInfo(4), WorldInfo(4, true, false, false));
  EXPECT_EQ(StoredTitle(6, 0), "P6.0");
  EXPECT_EQ(BlueprintHolder::GetWorldInfo(6), WorldInfo(6, true, true, true));
  // Two levels of world 0 and one of world 6 make 3. The packaged level of world 4 is not counted,
  // because the player's world of that number is kept.
  EXPECT_TRUE(Logged(LogLevel::info, "Updated 3 blueprint files"));
  EXPECT_EQ(userData.Read("worldPackInfo.json"), LevelJson::Write(WorldPackInfo{PACK_TIME}));
}

// The second file lies in the folder of world 1 but names level 5/0. Copying it by its own number
// would overwrite the player's level there, so the test gives that level a title of its own and
// checks that it is still stored.
TEST_F(CopyMode, APackagedLevelThatNamesAnotherWorldIsNotCopied) {
  UserWorld(WorldInfo(5, true, false, false), 1);
  userData.Write("worldPackInfo.json", LevelJson::Write(WorldPackInfo{1}));
  WritePackInfo(PACK_TIME);
  WritePackagedWorldInfo(1, WorldInfo(1, false, false, false));
  WritePackagedLevel(1, "a", BlueprintJson({1, 0}, PACK_TIME, {}, "ok"));
  WritePackagedLevel(1, "b", BlueprintJson({5, 0}, PACK_TIME, {}, "stray"));
  BlueprintHolder::loadedLevels();
  EXPECT_EQ(StoredTitle(1, 0), "ok");
  EXPECT_EQ(StoredTitle(5, 0), "L5.0");
  EXPECT_TRUE(Logged(LogLevel::warning,
                     "Packaged level 5/0 found in Blueprints/World001 belongs to another world; not copied"));
}

// The decision to copy rests on the pack info, not on the times of the levels: with no pack info
// on either side, a packaged level with time 5 is left alone. Even the folder of its world must
// not appear.
TEST_F(CopyMode, NoWorldPackInfoAnywhereCopiesNothing) {
  WritePackagedWorld(0, 1, 5);
  EXPECT_TRUE(BlueprintHolder::loadedWorlds().empty());
  EXPECT_TRUE(Logged(LogLevel::info, "Did not update world pack. Source was not newer"));
  EXPECT_TRUE(Logged(LogLevel::error, "Failed to load world pack from: " +
                                          LevelLoaderSaver::GetWorldPackPath().string()));
  EXPECT_TRUE(Logged(LogLevel::error, "Failed to load world pack from: Blueprints/worldPackInfo"));
  EXPECT_FALSE(LevelLoaderSaver::WorldFolderExists(0));
}

TEST_F(CopyMode, AFailedCopyIsNotRecordedAsDone) {
  WritePackInfo(PACK_TIME);
  WritePackagedWorld(0, 1, 5);
  WritePackagedWorld(1, 1, 5);
  // A plain file with the folder's name keeps the directory of world 1 from being created, while
  // world 0 can still be copied.
  userData.Write("World001", "a file where the world directory goes");
  BlueprintHolder::loadedLevels();
  EXPECT_EQ(StoredTitle(0, 0), "P0.0");
  // The pack info must be missing after a partial copy. If the new time were recorded, the
  // packaged set would no longer count as newer and world 1 would not be tried again.
  EXPECT_FALSE(LevelLoaderSaver::WorldPackInfoExistsInFile());
  EXPECT_TRUE(Logged(LogLevel::error,
                     "The packaged levels were not all copied; they are copied again at the next start"));
  EXPECT_EQ(userData.Read("World001"), "a file where the world directory goes");
}

// --- copy mode: reading the level files --------------------------------------------------------

TEST_F(CopyMode, LevelsAfterAGapAndWorldsWithoutLevelZeroAreNotLoaded) {
  // Numbers are followed upwards from 0 until one is missing. World 2 has files 0, 1 and 3, so it
  // ends up with two levels; world 5 has only file 1 and is not listed at all.
  NothingToCopy();
  UserWorld(WorldInfo(2, false, false, false), 2);
  WriteUserLevel(2, 3, "after the gap", 0);
  WriteUserWorldInfo(WorldInfo(5, false, false, false));
  WriteUserLevel(5, 1, "no level zero", 0);
  EXPECT_EQ(BlueprintHolder::levelCount(), (std::map<std::int32_t, std::int32_t>{{2, 2}}));
  EXPECT_FALSE(BlueprintHolder::IsHoldingBlueprint({2, 3}));
  EXPECT_FALSE(BlueprintHolder::DoesWorldExist(5));
  EXPECT_EQ(BlueprintHolder::loadedLevels(), (std::vector<LevelInfo>{{2, 0}, {2, 1}}));
}

// Levels 0 to 3 come first so that file 4 is reached without a gap. Its content claims to be 3/9,
// but it is held as 1/4, and nothing may appear under the claimed number.
TEST_F(CopyMode, TheFilesPlaceWinsOverItsLevelInfo) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 4);
  WriteUserLevel(1, 4, BlueprintJson({3, 9}, 0, {}, "misplaced"));
  EXPECT_EQ(HeldTitle({1, 4}), "misplaced");
  EXPECT_FALSE(BlueprintHolder::IsHoldingBlueprint({3, 9}));
  EXPECT_TRUE(Logged(LogLevel::warning, "blueprint levelinfo doesn't match filename and folder for 1/4"));
}

// The count stays at 3 because the broken file still takes up number 1. If it were left out of the
// count, level 2 would fall outside the range.
TEST_F(CopyMode, ABrokenLevelDoesNotStopTheOthers) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 3);
  WriteUserLevel(1, 1, "{\"tileDataList\":[");
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), 3);
  EXPECT_EQ(HeldTitle({1, 0}), "L1.0");
  EXPECT_EQ(HeldTitle({1, 1}), "<not held>");
  EXPECT_EQ(HeldTitle({1, 2}), "L1.2");
  EXPECT_TRUE(log.ContainsSubstring("Failed to parse level from: " + LevelFile(1, 1).string()));
  EXPECT_TRUE(Logged(LogLevel::error, "Blueprint doesn't exist"));
}

// An unreadable header differs from a wrong one: the number could be taken from the folder, but
// whether the world is custom is unknown. The world is skipped, and its file must keep its exact
// text and not be replaced by a default.
TEST_F(CopyMode, AWorldWhoseHeaderCannotBeReadIsLeftAlone) {
  NothingToCopy();
  UserWorld(WorldInfo(0, false, false, false), 1);
  UserWorld(WorldInfo(3, true, false, false), 1);
  userData.Write("World003/worldInfo.json", "{\"worldNum\":3,");
  EXPECT_EQ(BlueprintHolder::loadedWorlds(), (std::vector<WorldInfo>{WorldInfo(0, false, false, false)}));
  EXPECT_TRUE(Logged(LogLevel::warning, "World 3 is not loaded: its world info cannot be read"));
  EXPECT_EQ(userData.Read("World003/worldInfo.json"), "{\"worldNum\":3,");
}

// Folder 2 holds a header that says world 0, and a real world 0 exists too. Both must be listed,
// with the other flags of the header kept.
TEST_F(CopyMode, AHeaderNamingAnotherWorldTakesTheFolderNumber) {
  NothingToCopy();
  UserWorld(WorldInfo(0, false, false, false), 1);
  UserWorld(WorldInfo(2, false, true, false), 1);
  WriteUserWorldInfo(WorldInfo(2, false, true, false));
  userData.Write("World002/worldInfo.json", LevelJson::Write(WorldInfo(0, false, true, false)));
  EXPECT_EQ(BlueprintHolder::loadedWorlds(),
            (std::vector<WorldInfo>{WorldInfo(0, false, false, false), WorldInfo(2, false, true, false)}));
  EXPECT_EQ(BlueprintHolder::LevelCountOf(2), 1);
  EXPECT_TRUE(Logged(LogLevel::warning, "World info of " + LevelLoaderSaver::GetWorldPath(2).string() +
                                            " says world 0; world 2 is used"));
}

// --- saving ------------------------------------------------------------------------------------

TEST_F(CopyMode, SavingStampsCreatedOnceAndRaisesThePackTime) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 1);
  auto blueprint = BlueprintHolder::GetBlueprint({1, 0});
  ASSERT_EQ(blueprint->blueprintInfo.created, 0);
  // Adding a tile has to raise lastModified from the 100 written by UserWorld. Otherwise it would
  // stay below the recorded 1000, and the pack time expected after the save would not match.
  blueprint->AddTile(std::make_shared<TileData>(BlockType::regular, engine::Vector2{0.5f, 0.5f}, 0.0f));
  std::int64_t modified = blueprint->blueprintInfo.lastModified;
  ASSERT_TRUE(blueprint->SaveToFile());
  std::int64_t created = blueprint->blueprintInfo.created;
  EXPECT_GT(created, 0);
  // Saving sets the creation time but leaves the modification time alone: that belongs to the
  // change, not to the moment of writing.
  EXPECT_EQ(blueprint->blueprintInfo.lastModified, modified);
  EXPECT_EQ(BlueprintHolder::worldPackInfo().modified, modified);
  EXPECT_EQ(userData.Read("worldPackInfo.json"), LevelJson::Write(WorldPackInfo{modified}));
  auto stored = LevelLoaderSaver::LoadLevelFromFile(1, 0);
  EXPECT_EQ(stored->blueprintInfo, blueprint->blueprintInfo);
  EXPECT_EQ(stored->tileDataList.size(), 1u);

  // An older change leaves the pack time alone; created stays.
  log.Clear();
  // 5 is below the recorded pack time. The pack time only moves up, so this save writes the level
  // without writing the pack info.
  blueprint->blueprintInfo.lastModified = 5;
  ASSERT_TRUE(BlueprintHolder::SaveChangesToBlueprint(*blueprint));
  EXPECT_EQ(blueprint->blueprintInfo.created, created);
  EXPECT_EQ(BlueprintHolder::worldPackInfo().modified, modified);
  EXPECT_FALSE(log.ContainsSubstring("World Pack Info saved to"));
}

TEST_F(CopyMode, ALevelIsNotSavedWhenItsNewerPackTimeCannotBeRecorded) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 1);
  auto blueprint = BlueprintHolder::GetBlueprint({1, 0});
  // Blocks the temporary file of the pack info in the same way as BlockWrites does for a level.
  fs::create_directories(userData.path() / "worldPackInfo.json.tmp");
  blueprint->blueprintInfo.title = "changed";
  // The present is later than the recorded 1000, so this save needs to raise the pack time. With
  // the original time of 100 it would not touch the blocked file.
  blueprint->blueprintInfo.lastModified = Ticks::Now();
  EXPECT_FALSE(BlueprintHolder::SaveChangesToBlueprint(*blueprint));
  // The level file must be unchanged, so the pack time has to be settled before the level is
  // written. The time in memory stays at 1000 too, in step with the disk.
  EXPECT_EQ(StoredTitle(1, 0), "L1.0");
  EXPECT_EQ(BlueprintHolder::worldPackInfo().modified, 1000);
}

// --- level management --------------------------------------------------------------------------

TEST_F(CopyMode, DeletingALevelRenumbersTheRest) {
  // With levels 0 to 3, deleting 1 moves 2 to 1 and 3 to 2, and number 3 disappears. The content
  // moves with its title, but the number inside each file is rewritten to match its new place;
  // memory, list and disk must agree.
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 4);
  ASSERT_TRUE(BlueprintHolder::DeleteBlueprint({1, 1}));
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), 3);
  EXPECT_FALSE(ListsLevel({1, 3}));
  EXPECT_TRUE(ListsLevel({1, 2}));
  EXPECT_EQ(HeldTitle({1, 0}), "L1.0");
  EXPECT_EQ(HeldTitle({1, 1}), "L1.2");
  EXPECT_EQ(HeldTitle({1, 2}), "L1.3");
  EXPECT_EQ(HeldTitle({1, 3}), "<not held>");
  EXPECT_EQ(StoredTitle(1, 1), "L1.2");
  EXPECT_EQ(StoredLevelInfo(1, 1), (LevelInfo{1, 1}));
  EXPECT_EQ(StoredTitle(1, 2), "L1.3");
  EXPECT_EQ(StoredLevelInfo(1, 2), (LevelInfo{1, 2}));
  EXPECT_EQ(StoredTitle(1, 3), "<missing>");
  EXPECT_EQ(log.Count(LogLevel::error), 0u) << AllLogged();

  // Deleting the last level has nothing to move down, so only its file goes and the count drops
  // from 3 to 2.
  ASSERT_TRUE(BlueprintHolder::DeleteBlueprint({1, 2}));  // the last one
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), 2);
  EXPECT_EQ(StoredTitle(1, 2), "<missing>");
}

// Covers a missing level in a known world and a world that is not there.
TEST_F(CopyMode, DeletingALevelThatIsNotThereDeletesNothing) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 2);
  EXPECT_FALSE(BlueprintHolder::DeleteBlueprint({1, 5}));
  EXPECT_TRUE(Logged(LogLevel::error, "Oops"));
  EXPECT_TRUE(Logged(LogLevel::error, "Level 1/5 is not a level of a loaded world; nothing deleted"));
  EXPECT_FALSE(BlueprintHolder::DeleteBlueprint({8, 0}));
  EXPECT_EQ(StoredTitle(1, 1), "L1.1");
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), 2);
  // Asking about world 8 must not leave an entry for it in the map, because an entry with count 0
  // means an existing empty world.
  EXPECT_EQ(BlueprintHolder::levelCount().count(8), 0u);
}

// The level cannot be read, which is logged, yet the delete succeeds: its file is replaced by the
// next level and numbers stay without a gap.
TEST_F(CopyMode, DeletingABrokenLevelStillClosesTheGap) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 3);
  WriteUserLevel(1, 1, "broken");
  ASSERT_TRUE(BlueprintHolder::DeleteBlueprint({1, 1}));
  EXPECT_TRUE(Logged(LogLevel::error, "Oops"));
  EXPECT_EQ(HeldTitle({1, 1}), "L1.2");
  EXPECT_EQ(StoredTitle(1, 1), "L1.2");
  EXPECT_EQ(StoredTitle(1, 2), "<missing>");
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), 2);
}

// After level 0 is deleted, the broken file must go from 2 to 1 with its text unchanged. It cannot
// be parsed, so its number cannot be rewritten; leaving it in place would open a gap at 1.
TEST_F(CopyMode, ABrokenLaterLevelMovesDownUnread) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 3);
  WriteUserLevel(1, 2, "{\"broken\":");
  ASSERT_TRUE(BlueprintHolder::DeleteBlueprint({1, 0}));
  EXPECT_EQ(StoredTitle(1, 0), "L1.1");
  EXPECT_EQ(userData.Read("World001/Blueprint001.json"), "{\"broken\":");
  EXPECT_EQ(StoredTitle(1, 2), "<missing>");
  EXPECT_TRUE(Logged(LogLevel::warning, "Level 1/2 is not loaded; its file is moved to 1/1 unread"));
}

TEST_F(CopyMode, ADeleteThatCannotMoveTheNextLevelChangesNothing) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 3);
  auto doomed = BlueprintHolder::GetBlueprint({1, 1});
  // Level 2 would have to be written to number 1, so the very first move fails. At that point
  // nothing has been replaced, and the delete can be given up with the same object still held.
  BlockWrites(1, 1);
  EXPECT_FALSE(BlueprintHolder::DeleteBlueprint({1, 1}));
  EXPECT_TRUE(Logged(LogLevel::error, "Level 1/1 was not deleted: level 1/2 could not be moved down"));
  EXPECT_EQ(BlueprintHolder::GetBlueprint({1, 1}), doomed);
  EXPECT_EQ(HeldTitle({1, 2}), "L1.2");
  EXPECT_EQ(StoredTitle(1, 1), "L1.1");
  EXPECT_EQ(StoredTitle(1, 2), "L1.2");
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), 3);
}

TEST_F(CopyMode, ADeleteThatStopsHalfwayLosesNoOtherLevel) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 4);
  // Here the block sits one step later. Level 2 is written to number 1, then moving 3 to 2 fails.
  // Number 1 now has the content L1.2, number 2 still has it as well, and 3 is untouched. The
  // count stays at 4, and a level stored twice is preferred to one that is lost.
  BlockWrites(1, 2);
  EXPECT_FALSE(BlueprintHolder::DeleteBlueprint({1, 1}));
  EXPECT_TRUE(Logged(LogLevel::error, "Deleting level 1/1 stopped at level 1/3, which could not be moved "
                                      "down; levels 1/1 and 1/2 are now the same level"));
  EXPECT_EQ(StoredTitle(1, 1), "L1.2");
  EXPECT_EQ(StoredTitle(1, 2), "L1.2");
  EXPECT_EQ(StoredTitle(1, 3), "L1.3");
  EXPECT_EQ(HeldTitle({1, 1}), "L1.2");
  EXPECT_EQ(HeldTitle({1, 2}), "L1.2");
  EXPECT_EQ(HeldTitle({1, 3}), "L1.3");
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), 4);
}

TEST_F(CopyMode, DuplicatingAppendsACopyToTheSameWorld) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 3);
  auto source = BlueprintHolder::GetBlueprint({1, 0});
  source->AddTile(std::make_shared<TileData>(BlockType::valuable, engine::Vector2{4.5f, 1.5f}, 0.0f));
  auto copy = BlueprintHolder::DuplicateBlueprint({1, 0});
  ASSERT_TRUE(copy);
  // The copy is independent: it is another object, and its tiles are other objects with equal
  // values. Sharing tiles would make an edit of the copy change the source.
  EXPECT_NE(copy, source);
  EXPECT_EQ(copy->levelInfo, (LevelInfo{1, 3}));
  EXPECT_EQ(source->levelInfo, (LevelInfo{1, 0}));
  ASSERT_EQ(copy->tileDataList.size(), 1u);
  EXPECT_NE(copy->tileDataList[0], source->tileDataList[0]);
  EXPECT_EQ(copy->tileDataList[0]->localPosition, source->tileDataList[0]->localPosition);
  EXPECT_EQ(BlueprintHolder::GetBlueprint({1, 3}), copy);
  EXPECT_EQ(BlueprintHolder::GetBlueprint({1, 0}), source);
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), 4);
  EXPECT_TRUE(ListsLevel({1, 3}));
  // The title is kept while the stored number is the new one. The next free number equals the old
  // count, here 3.
  EXPECT_EQ(StoredTitle(1, 3), "L1.0");
  EXPECT_EQ(StoredLevelInfo(1, 3), (LevelInfo{1, 3}));
}

// The world has levels 0 and 1 loaded and a file 3 behind the gap. The first copy fills number 2,
// which brings the count to 3; the second would then go to number 3, where a file exists although
// no such level is held. The check must therefore look at the disk as well.
TEST_F(CopyMode, CopyingNeverOverwritesALevelFileAfterAGap) {
  NothingToCopy();
  UserWorld(WorldInfo(2, false, false, false), 2);
  WriteUserLevel(2, 3, "after the gap", 0);
  ASSERT_TRUE(BlueprintHolder::DuplicateBlueprint({2, 0}));
  EXPECT_EQ(BlueprintHolder::LevelCountOf(2), 3);
  EXPECT_FALSE(BlueprintHolder::DuplicateBlueprint({2, 0}));
  EXPECT_TRUE(Logged(LogLevel::error, "Level 2/3 already exists in " + LevelFile(2, 3).string() +
                                          "; nothing copied over it"));
  EXPECT_EQ(StoredTitle(2, 3), "after the gap");
  EXPECT_EQ(BlueprintHolder::LevelCountOf(2), 3);
  // Moving within the same world also appends at number 3 and is refused for the same reason. The
  // source must still be there, so it may only be deleted once the copy has succeeded.
  EXPECT_FALSE(BlueprintHolder::MoveBlueprintToWorld({2, 1}, 2));
  EXPECT_EQ(HeldTitle({2, 1}), "L2.1");
}

TEST_F(CopyMode, MovingToANewWorldCreatesItAndClosesTheGap) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, true, true), 3);
  auto moving = BlueprintHolder::GetBlueprint({1, 0});
  // World 4 does not exist yet and is created with the flags of a player's world, not with those
  // of world 1. The level becomes 4/0, and the two left behind are renumbered to 0 and 1.
  ASSERT_TRUE(BlueprintHolder::MoveBlueprintToWorld({1, 0}, 4));
  EXPECT_TRUE(BlueprintHolder::DoesWorldExist(4));
  EXPECT_EQ(BlueprintHolder::GetWorldInfo(4), WorldInfo(4, true, false, false));
  EXPECT_EQ(userData.Read("World004/worldInfo.json"), LevelJson::Write(WorldInfo(4, true, false, false)));
  EXPECT_EQ(BlueprintHolder::LevelCountOf(4), 1);
  EXPECT_EQ(HeldTitle({4, 0}), "L1.0");
  EXPECT_EQ(StoredTitle(4, 0), "L1.0");
  EXPECT_EQ(StoredLevelInfo(4, 0), (LevelInfo{4, 0}));
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), 2);
  EXPECT_EQ(HeldTitle({1, 0}), "L1.1");
  EXPECT_EQ(HeldTitle({1, 1}), "L1.2");
  EXPECT_EQ(StoredTitle(1, 2), "<missing>");
  // The moved level is a copy under its new number. A pointer fetched before the move is not the
  // object held afterwards.
  EXPECT_NE(BlueprintHolder::GetBlueprint({4, 0}), moving);

  // The new world is there at the next start too.
  BlueprintHolder::Reset();
  EXPECT_EQ(BlueprintHolder::levelCount(), (std::map<std::int32_t, std::int32_t>{{1, 2}, {4, 1}}));
}

// The target is checked before the source is touched, so a refused move leaves both the level and
// the count as they were.
TEST_F(CopyMode, MovingToANegativeWorldKeepsTheLevel) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 2);
  EXPECT_FALSE(BlueprintHolder::MoveBlueprintToWorld({1, 0}, -1));
  EXPECT_TRUE(Logged(LogLevel::error, "World -1 is negative. Can't copy to it."));
  EXPECT_EQ(HeldTitle({1, 0}), "L1.0");
  EXPECT_EQ(BlueprintHolder::LevelCountOf(1), 2);
}

// Both calls stop at the missing source. That world 2 does not exist afterwards shows that the
// source is looked up before a target world is created.
TEST_F(CopyMode, MissingLevelsCannotBeMovedOrDuplicated) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 1);
  EXPECT_FALSE(BlueprintHolder::DuplicateBlueprint({1, 9}));
  EXPECT_FALSE(BlueprintHolder::MoveBlueprintToWorld({1, 9}, 2));
  EXPECT_EQ(CountLogged("Blueprint doesn't exist."), 2u);
  EXPECT_FALSE(BlueprintHolder::DoesWorldExist(2));
}

TEST_F(CopyMode, SwappingExchangesTheFiles) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 6);
  // The pointers are taken before the swap so that the exchange can be seen on the objects
  // themselves and not only on their titles.
  auto second = BlueprintHolder::GetBlueprint({1, 2});
  auto fifth = BlueprintHolder::GetBlueprint({1, 5});
  std::vector<LevelInfo> order = BlueprintHolder::loadedLevels();
  ASSERT_TRUE(BlueprintHolder::SwapBlueprints({1, 2}, {1, 5}));
  EXPECT_EQ(BlueprintHolder::GetBlueprint({1, 2}), fifth);
  EXPECT_EQ(BlueprintHolder::GetBlueprint({1, 5}), second);
  EXPECT_EQ(StoredTitle(1, 2), "L1.5");
  // Each file contains the other level's content but the number of its own place, so reading it at
  // the next start gives no mismatch. The list of levels holds only numbers and does not change.
  EXPECT_EQ(StoredLevelInfo(1, 2), (LevelInfo{1, 2}));
  EXPECT_EQ(StoredTitle(1, 5), "L1.2");
  EXPECT_EQ(StoredLevelInfo(1, 5), (LevelInfo{1, 5}));
  EXPECT_EQ(BlueprintHolder::loadedLevels(), order);
}

TEST_F(CopyMode, SwappingWithAMissingLevelNamesIt) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 2);
  EXPECT_FALSE(BlueprintHolder::SwapBlueprints({1, 0}, {1, 7}));
  EXPECT_TRUE(Logged(LogLevel::error, "Blueprint 1/7 did not exist"));
  // With both levels missing, one call reports both and does not stop at the first.
  EXPECT_FALSE(BlueprintHolder::SwapBlueprints({3, 3}, {3, 4}));
  EXPECT_TRUE(Logged(LogLevel::error, "Blueprint 3/3 did not exist"));
  EXPECT_TRUE(Logged(LogLevel::error, "Blueprint 3/4 did not exist"));
  EXPECT_EQ(HeldTitle({1, 0}), "L1.0");
}

TEST_F(CopyMode, ASwapThatCannotWriteBothFilesWritesNeither) {
  NothingToCopy();
  UserWorld(WorldInfo(1, false, false, false), 3);
  // Blocks the temporary file behind the new version of level 1/2. The new version of 1/0 can
  // still be written beside the old one, but neither may take its place until both are ready.
  fs::create_directories(LevelFile(1, 2).string() + ".new.tmp");
  EXPECT_FALSE(BlueprintHolder::SwapBlueprints({1, 0}, {1, 2}));
  EXPECT_TRUE(Logged(LogLevel::error, "Levels 1/0 and 1/2 were not swapped"));
  EXPECT_EQ(StoredTitle(1, 0), "L1.0");
  EXPECT_EQ(StoredTitle(1, 2), "L1.2");
  EXPECT_EQ(HeldTitle({1, 0}), "L1.0");
  EXPECT_EQ(HeldTitle({1, 2}), "L1.2");
}

TEST_F(CopyMode, CreatingWorlds) {
  NothingToCopy();
  UserWorld(WorldInfo(0, false, true, true), 1);
  ASSERT_TRUE(BlueprintHolder::CreateNewWorld(7));
  EXPECT_EQ(BlueprintHolder::loadedWorlds().back(), WorldInfo(7, true, false, false));
  // A new world has an entry with count 0. LevelCountOf alone would not prove that, so the map is
  // checked for the key as well.
  EXPECT_EQ(BlueprintHolder::LevelCountOf(7), 0);
  EXPECT_EQ(BlueprintHolder::levelCount().count(7), 1u);
  // Creating world 7 also saves the header of world 0: the headers of the loaded worlds are
  // written together.
  EXPECT_TRUE(Logged(LogLevel::info, "World saved to: " + LevelLoaderSaver::GetWorldPath(0).string()));
  EXPECT_TRUE(Logged(LogLevel::info, "World saved to: " + LevelLoaderSaver::GetWorldPath(7).string()));
  EXPECT_FALSE(BlueprintHolder::CreateNewWorld(7));
  EXPECT_TRUE(Logged(LogLevel::error, "Cannot create world 7 as it already exists."));
  EXPECT_EQ(BlueprintHolder::loadedWorlds().size(), 2u);
}

// A player's new world survives newer packaged levels under its number; a developer's is replaced.
TEST_F(CopyMode, ANewWorldIsThePlayersUnlessMadeInDeveloperMode) {
  // One turn of the loop below. The title shows who won after the update: L0.0 is the level moved
  // there by the test, P7.0 the packaged one.
  struct Case { bool devMode; bool custom; const char* titleAfterUpdate; };
  for (const Case& c : {Case{false, true, "L0.0"}, Case{true, false, "P7.0"}}) {
    SCOPED_TRACE(c.devMode ? "developer" : "player");
    // Both turns share one fixture, so the directory is emptied and the holder reset by hand.
    // World 7 from the first turn would otherwise make the second creation fail.
    std::filesystem::remove_all(userData.path());
    std::filesystem::create_directories(userData.path());
    BlueprintHolder::Reset();
    NothingToCopy();
    UserWorld(WorldInfo(0, false, true, true), 2);
    DeveloperMode::isDevMode = c.devMode;
    bool created = BlueprintHolder::CreateNewWorld(7);
    // The switch is static, so it goes back before the assertion, which could leave the test early
    // and hand developer mode on to later tests.
    DeveloperMode::isDevMode = false;
    ASSERT_TRUE(created);
    // The world needs a level 0, since a world without one is not loaded at the next start. World
    // 0 has two levels, so one remains there.
    ASSERT_TRUE(BlueprintHolder::MoveBlueprintToWorld({0, 0}, 7));
    EXPECT_EQ(LevelLoaderSaver::LoadWorldFromFile(7), WorldInfo(7, c.custom, false, false));

    // The next start brings newer packaged levels, one of them numbered 7.
    BlueprintHolder::Reset();
    WritePackInfo(PACK_TIME);
    WritePackagedWorld(0, 1, PACK_TIME);
    WritePackagedWorld(7, 1, PACK_TIME);
    EXPECT_EQ(BlueprintHolder::LevelCountOf(7), 1);
    EXPECT_EQ(StoredTitle(7, 0), c.titleAfterUpdate);
    EXPECT_EQ(BlueprintHolder::GetWorldInfo(7).isCustomWorld, c.custom);
  }
}

// A player's world is numbered from the top of the range, where worlds the game ships later do
// not go; a folder without a header is skipped like a world, and a full range gives none.
TEST_F(PackagedMode, APlayersNewWorldTakesTheHighestFreeNumber) {
  WritePackInfo(PACK_TIME);
  WritePackagedWorld(1, 1, 5);
  // Numbers run from 0 to WORLDS_TO_LOAD - 1, and the search goes down from the top.
  const std::int32_t top = BlueprintHolder::WORLDS_TO_LOAD - 1;
  EXPECT_EQ(BlueprintHolder::FreeWorldNumber(), top);
  ASSERT_TRUE(BlueprintHolder::CreateNewWorld(top, true));
  // Makes the folder alone, without a header file. With top created and top - 1 occupied by this
  // folder, the next free number is top - 2.
  std::filesystem::create_directories(LevelLoaderSaver::GetWorldPath(top - 1).parent_path());
  EXPECT_EQ(BlueprintHolder::FreeWorldNumber(), top - 2);
  // Fills the numbers that are left. World 1 is packaged and is skipped, because creating an
  // existing world fails. The folder at top - 1 is still no world, yet its number counts as taken,
  // so the range is full and the answer is -1.
  for (std::int32_t n = top - 2; n >= 0; --n)
    if (!BlueprintHolder::DoesWorldExist(n)) { ASSERT_TRUE(BlueprintHolder::CreateNewWorld(n, true)); }
  EXPECT_EQ(BlueprintHolder::FreeWorldNumber(), -1);
}

// A plain file takes the place of the world's folder, so the header cannot be written. Neither the
// world nor an entry in the level counts may remain in memory, or the holder would list a world
// that is gone at the next start.
TEST_F(CopyMode, AWorldWhoseHeaderCannotBeWrittenIsNotCreated) {
  NothingToCopy();
  userData.Write("World007", "in the way");
  EXPECT_FALSE(BlueprintHolder::CreateNewWorld(7));
  EXPECT_TRUE(Logged(LogLevel::error, "World 7 was not created"));
  EXPECT_FALSE(BlueprintHolder::DoesWorldExist(7));
  EXPECT_EQ(BlueprintHolder::levelCount().count(7), 0u);
}

}  // namespace
