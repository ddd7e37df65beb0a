// The story worlds' levels are drawn in tools/levels/WorldNNN and shipped as the blueprint files
// made from those drawings; these tests fail when a shipped file differs from its drawing (they
// rewrite the files when MULLOOP_WRITE_LEVELS is set) and check what every story level needs: a
// closed room of the camera's width, one start and one goal standing on ground, three gems, one
// ghost portal and its two characters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "characters/EmojiSequenceSetSO.h"
#include "engine/core/Math.h"
#include "level/BlockType.h"
#include "level/Blueprint.h"
#include "level/LevelChecker.h"
#include "level/LevelJson.h"
#include "level/LevelMap.h"
#include "level/WorldInfo.h"
#include "support/EngineTest.h"
#include "app/StoryLevels.h"
#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;

// The drawn worlds and their level counts: the story's worlds of sixteen, the closing world with
// its finale and epilogue, the Valentine's world.
struct DrawnWorld {
  int world;
  int levels;
};
const std::vector<DrawnWorld> WORLDS = {{1, 16}, {2, 16}, {3, 16}, {4, 16}, {5, 16}, {6, 2}, {10, 8}};
constexpr int WIDTH = 11;  // the camera shows 11.5 cells across
constexpr int MIN_HEIGHT = 16;
constexpr int MAX_HEIGHT = 26;
// A story world whose stats are kept.
WorldInfo StoryWorldInfo(int world) { return WorldInfo(world, false, true, true); }

const fs::path BLUEPRINTS = fs::path(MULLOOP_SOURCE_ASSETS) / "Blueprints";
const fs::path LEVEL_DRAWINGS = fs::path(MULLOOP_SOURCE_ASSETS).parent_path() / "tools" / "levels";

std::string WorldFolder(int world) { return "World" + LevelJson::ThreeDigits(world); }
fs::path Drawings(int world) { return LEVEL_DRAWINGS / WorldFolder(world); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path DrawingPath(LevelInfo level) {
  return Drawings(level.worldNum) / ("Level" + LevelJson::ThreeDigits(level.levelNum) + ".txt");
}

std::shared_ptr<Blueprint> Shipped(LevelInfo level, std::string* error) {
  return LevelJson::ReadBlueprint(ReadFile(LevelMap::BlueprintPath(BLUEPRINTS, level)), error);
}

std::string Name(LevelInfo level) { return std::to_string(level.worldNum) + ":" + std::to_string(level.levelNum); }

std::vector<LevelInfo> StoryLevels() {
  std::vector<LevelInfo> levels;
  for (const DrawnWorld& w : WORLDS)
    for (int n = 0; n < w.levels; ++n) levels.push_back(LevelInfo(w.world, n));
  return levels;
}

bool IsGround(BlockType type) {
  return type == BlockType::regular || type == BlockType::stickyBlock || type == BlockType::ice;
}

// The shipped level as a grid of cells, (0, 0) at the bottom left.
struct Grid {
  int width = 0, height = 0;
  std::map<std::pair<int, int>, BlockType> cells;
  bool Has(int x, int y) const { return cells.count({x, y}) != 0; }
  BlockType At(int x, int y) const { return cells.at({x, y}); }
};

}  // namespace

class StoryWorld : public ::testing::TestWithParam<DrawnWorld> {};

TEST_P(StoryWorld, ShippedFilesAreMadeFromTheDrawings) {
  const int world = GetParam().world;
  const bool rewrite = std::getenv("MULLOOP_WRITE_LEVELS") != nullptr;
  std::vector<std::pair<fs::path, std::string>> files;
  files.push_back({BLUEPRINTS / WorldFolder(world) / "worldInfo.json", LevelJson::Write(StoryWorldInfo(world))});
  for (int n = 0; n < GetParam().levels; ++n) {
    std::string error;
    LevelInfo info;
    std::optional<std::string> json = LevelMap::ConvertFile(DrawingPath(LevelInfo(world, n)), &info, &error);
    ASSERT_TRUE(json) << error;
    ASSERT_EQ(info, LevelInfo(world, n));
    files.push_back({LevelMap::BlueprintPath(BLUEPRINTS, info), *json});
  }
  for (const auto& [path, content] : files) {
    if (rewrite) {
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }
    EXPECT_EQ(ReadFile(path), content) << path << " is stale: run tools/levelmap.sh (or the tests with MULLOOP_WRITE_LEVELS=1)";
  }
}

TEST_P(StoryWorld, HoldsExactlyItsDrawnLevels) {
  const int world = GetParam().world;
  const int levels = GetParam().levels;
  std::vector<std::string> drawings, blueprints;
  for (const auto& entry : fs::directory_iterator(Drawings(world))) drawings.push_back(entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(BLUEPRINTS / WorldFolder(world)))
    if (entry.path().filename() != "worldInfo.json") blueprints.push_back(entry.path().filename().string());
  std::sort(drawings.begin(), drawings.end());
  std::sort(blueprints.begin(), blueprints.end());
  ASSERT_EQ(drawings.size(), static_cast<size_t>(levels));
  ASSERT_EQ(blueprints.size(), static_cast<size_t>(levels));
  for (int n = 0; n < levels; ++n) {
    EXPECT_EQ(drawings[static_cast<size_t>(n)], "Level" + LevelJson::ThreeDigits(n) + ".txt");
    EXPECT_EQ(blueprints[static_cast<size_t>(n)], "Blueprint" + LevelJson::ThreeDigits(n) + ".json");
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, StoryWorld, ::testing::ValuesIn(WORLDS),
                         [](const auto& info) { return "World" + std::to_string(info.param.world); });

class StoryWorldsPackaged : public EngineTest {};

TEST_F(StoryWorldsPackaged, PassesTheLevelChecker) {
  int levels = 0;
  std::vector<LevelChecker::Problem> problems = LevelChecker::CheckPackaged(&levels);
  // World 0 is the development world and need not follow the story levels' rules.
  for (const auto& p : problems)
    if (p.file.rfind("Blueprints/World000", 0) != 0) ADD_FAILURE() << p.file << ": " << p.level << ": " << p.what;
  EXPECT_GE(levels, static_cast<int>(StoryLevels().size()));
}

// A packaged story world without drawings could not be redrawn or checked here.
TEST_F(StoryWorldsPackaged, EveryPackagedStoryLevelIsDrawn) {
  std::vector<std::string> packaged, drawn;
  for (LevelInfo level : PackagedStoryLevels()) packaged.push_back(Name(level));
  for (LevelInfo level : StoryLevels()) drawn.push_back(Name(level));
  EXPECT_EQ(packaged, drawn);
}

TEST_F(StoryWorldsPackaged, PackInfoIsNoOlderThanAnyLevel) {
  std::string error;
  auto pack = LevelJson::ReadWorldPackInfo(ReadFile(BLUEPRINTS / "worldPackInfo.json"), &error);
  ASSERT_TRUE(pack) << error;
  EXPECT_GT(pack->modified, 0);
  for (LevelInfo level : StoryLevels()) {
    auto blueprint = Shipped(level, &error);
    ASSERT_TRUE(blueprint) << Name(level) << ": " << error;
    EXPECT_LE(blueprint->blueprintInfo.lastModified, pack->modified) << "level " << Name(level);
  }
}

class StoryLevel : public ::testing::TestWithParam<LevelInfo> {};

TEST_P(StoryLevel, IsAClosedRoomWithOneStartOneGoalAndThreeGems) {
  const LevelInfo level = GetParam();
  std::string error;
  auto blueprint = Shipped(level, &error);
  ASSERT_TRUE(blueprint) << error;
  EXPECT_EQ(blueprint->levelInfo, level);
  EXPECT_FALSE(blueprint->blueprintInfo.title.empty());
  EXPECT_FALSE(blueprint->blueprintInfo.description.empty());

  Grid grid;
  std::map<BlockType, int> count;
  for (const auto& tile : blueprint->tileDataList) {
    float fx = tile->localPosition.x - 0.5f, fy = tile->localPosition.y - 0.5f;
    int x = static_cast<int>(fx), y = static_cast<int>(fy);
    ASSERT_TRUE(x == fx && y == fy && x >= 0 && y >= 0) << "tile off the grid at " << tile->localPosition.x << ", "
                                                        << tile->localPosition.y;
    ASSERT_TRUE(grid.cells.emplace(std::pair{x, y}, tile->blockType).second) << "two tiles at " << x << ", " << y;
    grid.width = std::max(grid.width, x + 1);
    grid.height = std::max(grid.height, y + 1);
    ++count[tile->blockType];
  }
  EXPECT_EQ(grid.width, WIDTH);
  EXPECT_GE(grid.height, MIN_HEIGHT);
  EXPECT_LE(grid.height, MAX_HEIGHT);
  for (int x = 0; x < grid.width; ++x)
    for (int y = 0; y < grid.height; ++y)
      if (x == 0 || y == 0 || x == grid.width - 1 || y == grid.height - 1) {
        EXPECT_TRUE(grid.Has(x, y) && grid.At(x, y) == BlockType::regular) << "outer wall open at " << x << ", " << y;
      }

  EXPECT_EQ(count[BlockType::start], 1);
  EXPECT_EQ(count[BlockType::end], 1);
  EXPECT_EQ(count[BlockType::valuable], LevelChecker::GEMS_PER_LEVEL);
  // The ghost of challenge play comes out of its portal; every level has exactly one.
  EXPECT_EQ(count[BlockType::enemyNormal], 1);

  for (const auto& [at, type] : grid.cells) {
    auto [x, y] = at;
    if (type != BlockType::start && type != BlockType::end) continue;
    EXPECT_TRUE(grid.Has(x, y - 1) && IsGround(grid.At(x, y - 1))) << BlockTypes::Name(type) << " stands on nothing";
    // The bubble is spat into the cell above the shooter's head.
    if (type == BlockType::start) {
      EXPECT_FALSE(grid.Has(x, y + 1)) << "the start's spit point is blocked";
    }
  }
}

TEST_P(StoryLevel, HasAShooterAndAReceiverOfItsOwn) {
  const LevelInfo level = GetParam();
  auto set = EmojiSequenceSetSO::Load(EmojiSequenceSetSO::DEFAULT_PATH);
  for (bool isPreLevel : {true, false}) {
    auto sequence = set->GetSequence(level, isPreLevel);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->levelInfo, level);
    EXPECT_EQ(sequence->isPreLevel, isPreLevel) << sequence->name;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StoryLevel, ::testing::ValuesIn(StoryLevels()), [](const auto& info) {
  return "World" + std::to_string(info.param.worldNum) + "Level" + LevelJson::ThreeDigits(info.param.levelNum);
});
