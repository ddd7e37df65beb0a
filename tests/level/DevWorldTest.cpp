// World 0 is the development world: a few small levels that use many block kinds, so the level
// construction can be seen and tried before the story's worlds exist. Its files are made from the
// maps below by the level file writer; this test fails when the packaged files differ from the
// maps, and rewrites them when MULLOOP_WRITE_DEV_WORLD is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/BlockType.h"
#include "level/Blueprint.h"
#include "level/LevelJson.h"
#include "level/WorldInfo.h"
#include "level/WorldPackInfo.h"
#include "level/LevelMap.h"
#include "BuildPaths.h"

namespace {

// A fixed stamp rather than the clock, so that the generated text is the same on every run.
constexpr std::int64_t DEV_WORLD_MODIFIED = 638'396'640'000'000'000;  // 2024-01-01 00:00 UTC
const std::filesystem::path DEV_WORLD_DIR = std::filesystem::path(MULLOOP_SOURCE_ASSETS) / "Blueprints";

// One level as text: each string is a row of the map, and the title is copied into the blueprint.
struct DevLevel {
  std::string title;
  std::vector<std::string> map;
};

// The position in this list is the level's number and decides its file name, so a level inserted
// at the front renumbers those after it. The list is built on the first call and lives until the
// program ends, so the returned reference stays valid.
const std::vector<DevLevel>& DevLevels() {
  static const std::vector<DevLevel> levels = {
      {"Ground shapes",
       {
           "###########",
           "#.........#",
           "#..G...E..#",
           "#.....###.#",
           "#......#..#",
           "#.##......#",
           "#.##...P..#",
           "#......#..#",
           "#...#..#..#",
           "#.G.#.....#",
           "#...###...#",
           "#.........#",
           "#.......G.#",
           "#.S.......#",
           "#.###..##.#",
           "#.###..##.#",
           "###########",
       }},
      {"Hazards",
       {
           "###########",
           "#vvv..#iii#",
           "#.....#...#",
           "#..E..c...#",
           "#.ggg.....#",
           "#}.......{#",
           "#}...M...{#",
           "#.G..G..G.#",
           "#XXX...T..#",
           "#XXX..###.#",
           "#XXX......#",
           "#.....Y..B#",
           "#..S.####B#",
           "#.####...B#",
           "#.....^^^.#",
           "###########",
       }},
      {"Elements",
       {
           "###########",
           "#..E......#",
           "#.LLL..K..#",
           "#.L.L.....#",
           "#.LLL..I..#",
           "#.G..G..G.#",
           "#--...--..#",
           "#.o..r..n.#",
           "#W........#",
           "#..m...R..#",
           "#.V.U..A.[#",
           "#.S.......#",
           "#.##~~~~~##",
           "#.##~>>>~##",
           "#p##~~~~~##",
           "###########",
       }},
  };
  return levels;
}

// Pairs a path with the complete text expected there, so checking and rewriting work from the same
// data.
struct DevFile {
  std::filesystem::path path;
  std::string content;
};

// Builds the expected files in memory without touching the disk: the pack info, the info of world
// 0, then one blueprint per map. With three maps that makes five files.
std::vector<DevFile> DevWorldFiles() {
  std::vector<DevFile> files;
  files.push_back({DEV_WORLD_DIR / "worldPackInfo.json", LevelJson::Write(WorldPackInfo{DEV_WORLD_MODIFIED})});
  files.push_back({DEV_WORLD_DIR / "World000" / "worldInfo.json", LevelJson::Write(WorldInfo(0, false, false, false))});
  for (size_t n = 0; n < DevLevels().size(); ++n) {
    const DevLevel& level = DevLevels()[n];
    auto blueprint = LevelMap::MakeBlueprint(level.map, LevelInfo(0, static_cast<std::int32_t>(n)));
    // Both stamps are set after the map has become a blueprint. A clock value left in either would
    // make the text differ on each run, and the comparison would fail.
    blueprint->blueprintInfo.created = DEV_WORLD_MODIFIED;
    blueprint->blueprintInfo.lastModified = DEV_WORLD_MODIFIED;
    blueprint->blueprintInfo.author = "Mulloop";
    blueprint->blueprintInfo.title = level.title;
    blueprint->blueprintInfo.description = "Development world";
    files.push_back({DEV_WORLD_DIR / "World000" / ("Blueprint" + LevelJson::ThreeDigits(static_cast<long long>(n)) + ".json"),
                     LevelJson::Write(*blueprint).value()});
  }
  return files;
}

// Binary mode keeps line endings as stored, so the comparison is byte for byte. A file that can't
// be opened yields an empty string, which then shows up as a mismatch instead of stopping the
// test.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(DevWorldTest, PackagedFilesAreWrittenFromTheMaps) {
  // Only the variable's presence counts, so setting it to 0 also turns rewriting on.
  const bool rewrite = std::getenv("MULLOOP_WRITE_DEV_WORLD") != nullptr;
  for (const DevFile& file : DevWorldFiles()) {
    if (rewrite) {
      std::filesystem::create_directories(file.path.parent_path());
      // The temporary stream is closed at the end of this statement, so the text is on disk before
      // ReadFile opens the same path. Truncating drops the tail of a longer old file.
      std::ofstream(file.path, std::ios::binary | std::ios::trunc) << file.content;
    }
    // Also runs after a rewrite, where it confirms that the write succeeded. EXPECT carries on
    // after a failure, so one run names each stale file.
    EXPECT_EQ(ReadFile(file.path), file.content) << file.path << " is stale: run the tests with MULLOOP_WRITE_DEV_WORLD=1";
  }
}

// Gathers the kinds over all maps together, but asks for a start and an end in each map
// separately. The final loop covers each number below COUNT, so a newly added kind fails here
// until some map uses it.
TEST(DevWorldTest, TheLevelsUseMostBlockKinds) {
  std::vector<bool> used(BlockTypes::COUNT, false);
  for (const DevLevel& level : DevLevels()) {
    // Declared inside the loop so that one level's start or end can't stand in for another's.
    bool hasStart = false, hasEnd = false;
    for (const auto& tile : LevelMap::Tiles(level.map)) {
      // The kind's number is the index, which relies on block numbers running from 0 to COUNT - 1
      // without gaps.
      used[static_cast<size_t>(tile->blockType)] = true;
      hasStart |= tile->blockType == BlockType::start;
      hasEnd |= tile->blockType == BlockType::end;
    }
    EXPECT_TRUE(hasStart && hasEnd) << level.title;
  }
  for (std::int32_t kind = 0; kind < BlockTypes::COUNT; ++kind)
    EXPECT_TRUE(used[static_cast<size_t>(kind)]) << BlockTypes::Name(static_cast<BlockType>(kind));
}
