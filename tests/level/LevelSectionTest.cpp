/*
 * Checks how a section is built from a blueprint, edited once it is loaded, and returned to the
 * pool. Most tests follow one path: the fixture makes a section template and a generator, the
 * generator starts a build that spawns blocks over several frames, and a probe on each block
 * writes the events it hears into the fixture's `events`. A sequence does its first step inside
 * the call that starts it and the rest as frames are run, so a test sets the pace with RunFrames
 * or RunUntilDone. Expectations then compare frame numbers, event order, tile identity and pool
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "SectionTestSupport.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "level/Ticks.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

struct ScheduleCase {
  const char* name;
  int spawnRate;
  int tiles;
  std::vector<std::int64_t> spawnFrames;  // frame of each tile's OnInitialize, counted from the start
  // Frames counted from the start, like spawnFrames. One value per phase is enough because every
  // block hears a phase in the same frame at these sizes; `realign` stands for the early, plain
  // and late realign events together, and `loaded` is the frame of OnSectionLoaded.
  std::int64_t ready, readyLate, realign, loaded;
};

class ScheduleTest : public SectionTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(ScheduleTest, SpawnsThenRunsThePhasesOneFrameApart) {
  const ScheduleCase& c = GetParam();
  auto sectionPrefab = SectionPrefab(c.spawnRate);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  RunFrames(2);
  // The two frames run before this make the start differ from the engine's first frame, so every
  // recorded frame has to be reduced by `start` before it is compared.
  const std::int64_t start = engine::Time::frameCount;
  std::vector<std::int64_t> loadedFrames;
  // OnSectionLoaded belongs to the class, not to one section, so this would count a load of any
  // section; the test later insists on exactly one.
  engine::Subscription loaded(LevelSection::OnSectionLoaded, [&] { loadedFrames.push_back(engine::Time::frameCount); });

  LevelSection* section = nullptr;
  // `section` is an out parameter and is already set when the call returns, although the build
  // goes on over later frames.
  engine::SequenceHandle handle = generator->GenerateSection({}, Row(c.tiles), section);
  ASSERT_NE(section, nullptr);
  // The first step runs at once.
  EXPECT_EQ(section->spawnedObjects().size(), c.tiles > 0 ? 1u : 0u);
  RunUntilDone(handle);

  std::vector<std::int64_t> spawned;
  for (const auto& e : EventsNamed("Initialize")) spawned.push_back(e.frame - start);
  EXPECT_EQ(spawned, c.spawnFrames);
  auto framesOf = [&](const char* event) {
    std::vector<std::int64_t> frames;
    for (const auto& e : EventsNamed(event)) frames.push_back(e.frame - start);
    return frames;
  };
  // With no tiles this gives an empty list, so the NoTiles case checks its phase timing through
  // the loaded frame alone.
  auto all = [&](std::int64_t frame) { return std::vector<std::int64_t>(static_cast<size_t>(c.tiles), frame); };
  EXPECT_EQ(framesOf("Ready"), all(c.ready));
  EXPECT_EQ(framesOf("ReadyLate"), all(c.readyLate));
  EXPECT_EQ(framesOf("RealignEarly"), all(c.realign));
  EXPECT_EQ(framesOf("Realign"), all(c.realign));
  EXPECT_EQ(framesOf("RealignLate"), all(c.realign));
  ASSERT_EQ(loadedFrames.size(), 1u);
  EXPECT_EQ(loadedFrames[0] - start, c.loaded);
  EXPECT_EQ(section->spawnedObjects().size(), static_cast<size_t>(c.tiles));
}

// The first tile spawns alone in frame 0, then up to spawnRate tiles spawn per frame. Rate 3 with
// 7 tiles gives 1 + 3 + 3 in frames 0, 1 and 2. That last frame used its full share, so one more
// frame passes before Ready: 2 + 2 = 4. Rate 4 with 4 tiles gives 1 + 3; the second share is not
// full, so Ready follows in the next frame, 2. Later phases come one frame apart. The lambda turns
// the case name into the test's suffix, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Schedules, ScheduleTest,
    ::testing::Values(ScheduleCase{"NoTiles", 1, 0, {}, 1, 2, 3, 4},
                      ScheduleCase{"RateOneThreeTiles", 1, 3, {0, 1, 2}, 4, 5, 6, 7},
                      ScheduleCase{"RateThreeSevenTiles", 3, 7, {0, 1, 1, 1, 2, 2, 2}, 4, 5, 6, 7},
                      ScheduleCase{"RateFourFourTiles", 4, 4, {0, 1, 1, 1}, 2, 3, 4, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionTest, BlocksMeetTheirEventsInOrderAndEachPassCoversEveryBlockFirst) {
  auto sectionPrefab = SectionPrefab(16);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  LevelSection* section = BuildAndLoad(*generator, Row(2));
  // BuildAndLoad returns after the load, so the reset and the three bubble calls below add their
  // events after the build's, and no frame has to run for them to be heard.
  section->ResetSection();
  std::vector<SBlock*> blocks = Blocks(*section);
  blocks[0]->MarkBubbleAttach(true);
  blocks[0]->MarkBubbleAttach(false);
  blocks[0]->MarkBubbleKiss();

  std::vector<std::string> order;
  // Any name other than the first block's becomes "1", which is only unambiguous because the
  // section has exactly two blocks. Clones of one template carry different numbers in their names.
  for (const auto& e : events) order.push_back(e.event + "/" + (e.block == blocks[0]->gameObject().name() ? "0" : "1"));
  const std::vector<std::string> expected = {
      "Initialize/0",   "Initialize/1", "Ready/0",       "Ready/1",   "ReadyLate/0",   "ReadyLate/1",
      "RealignEarly/0", "RealignEarly/1", "Realign/0",   "Realign/1", "RealignLate/0", "RealignLate/1",
      "Reset/0",        "Reset/1",      "Attach/0",      "Detach/0",  "Kiss/0"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(section->gameObject().name(), "World 0 / Level 0");
  EXPECT_EQ(blocks[0]->levelSection.Get(), section);
  // Compares pointers: the block refers to the blueprint's own tile, not to an equal copy.
  EXPECT_EQ(blocks[0]->tileData, section->blueprint->tileDataList[0]);
  EXPECT_FALSE(section->debugText->activeSelf());
}

// A section larger than a frame's share of blocks tells each pass over several frames, at most
// that many blocks a frame, and still every block of one pass before any of the next.
TEST_F(SectionTest, ALargeSectionSpreadsEachPassOverFrames) {
  // Just over two shares, so each pass needs a third frame. If the share were 1000 there would be
  // 2500 tiles, told as 1000, 1000 and 500. The count of three below holds as long as the share is
  // at least 500.
  const int tiles = 2 * static_cast<int>(LevelSection::PASS_BLOCKS_PER_FRAME) + 500;
  // A spawn rate as large as the tile count keeps the spawning short, well within RunUntilDone's
  // frame limit.
  auto sectionPrefab = SectionPrefab(tiles);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  std::vector<std::shared_ptr<TileData>> cells;
  // Lays the tiles out in rows of 100, relying on integer division: i = 250 gives the cell (50.5,
  // 2.5).
  for (int i = 0; i < tiles; ++i) cells.push_back(Tile(BlockType::regular, i % 100 + 0.5f, i / 100 + 0.5f));
  BuildAndLoad(*generator, Tiles(cells));
  const std::vector<std::string> passes = {"Ready", "ReadyLate", "RealignEarly", "Realign", "RealignLate"};
  std::int64_t lastFrameOfPrevious = -1;
  for (const std::string& pass : passes) {
    SCOPED_TRACE(pass);
    std::vector<BlockEventRecord> told = EventsNamed(pass);
    ASSERT_EQ(told.size(), static_cast<size_t>(tiles));
    std::map<std::int64_t, size_t> perFrame;
    for (const BlockEventRecord& e : told) ++perFrame[e.frame];
    EXPECT_EQ(perFrame.size(), 3u);
    for (const auto& [frame, n] : perFrame) EXPECT_LE(n, LevelSection::PASS_BLOCKS_PER_FRAME);
    // Equal frames are allowed, because one pass may end and the next begin within a single frame,
    // as the three realign passes do in small sections.
    EXPECT_GE(perFrame.begin()->first, lastFrameOfPrevious) << "begins once the pass before has told every block";
    lastFrameOfPrevious = perFrame.rbegin()->first;
  }
  // Everything of one pass comes before anything of the next.
  size_t seen = 0;
  for (const BlockEventRecord& e : events) {
    auto at = std::find(passes.begin(), passes.end(), e.event);
    // Skips events outside the five passes, such as Initialize, so that they do not shift the
    // count in `seen`.
    if (at == passes.end()) continue;
    // Whole-number division turns the running count into the index of the pass due: events 0 to
    // tiles - 1 must be Ready, the next `tiles` events ReadyLate, and so on.
    EXPECT_EQ(static_cast<size_t>(at - passes.begin()), seen / tiles) << e.event;
    ++seen;
  }
}

TEST_F(SectionTest, AKindWithoutATemplateIsSkipped) {
  auto sectionPrefab = SectionPrefab(16);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  // The fixture's dictionary has templates for regular and deadly only, so the cannon has nothing
  // to spawn from. From there on block and tile indices differ: block 1 belongs to tile 2.
  auto blueprint = Tiles({Tile(BlockType::regular, 0.5f, 0.5f), Tile(BlockType::cannon, 1.5f, 0.5f),
                          Tile(BlockType::regular, 2.5f, 0.5f)});
  LevelSection* section = BuildAndLoad(*generator, blueprint);
  ASSERT_EQ(section->spawnedObjects().size(), 2u);
  EXPECT_EQ(Blocks(*section)[0]->tileData, blueprint->tileDataList[0]);
  EXPECT_EQ(Blocks(*section)[1]->tileData, blueprint->tileDataList[2]);
  EXPECT_EQ(log.Count(LogLevel::error), 0u);
}

TEST_F(SectionTest, BlocksStandAtTheirCellsUnderTheSection) {
  auto sectionPrefab = SectionPrefab(16);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  // With the section at (10, -4), the tile at (0.5, 0.5) stands at (10.5, -3.5) in the world, and
  // each further tile is one unit to the right.
  LevelSection* section = BuildAndLoad(*generator, Row(3), {10, -4});
  EXPECT_EQ(section->transform().parent(), &generator->sectionParent->transform());
  std::vector<SBlock*> blocks = Blocks(*section);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(blocks[i]->transform().parent(), &section->transform());
    EXPECT_EQ(engine::Vector2(blocks[i]->transform().position()), (engine::Vector2{10.5f + i, -3.5f}));
  }
}

TEST_F(SectionTest, RemovalReturnsDespawnRateBlocksPerFrameThenTheSection) {
  auto sectionPrefab = SectionPrefab(16, 2);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  LevelSection* section = BuildAndLoad(*generator, Row(5));
  std::vector<GameObject*> blocks;
  // The objects are collected beforehand because the removal empties the section's own list.
  for (SBlock* b : Blocks(*section)) blocks.push_back(&b->gameObject());
  auto inactive = [&] { return std::count_if(blocks.begin(), blocks.end(), [](GameObject* g) { return !g->activeSelf(); }); };

  engine::SequenceHandle removal = generator->DespawnSection(section);
  EXPECT_EQ(inactive(), 2);  // the first step runs at once
  RunFrames(1);
  EXPECT_EQ(inactive(), 4);
  EXPECT_TRUE(section->gameObject().activeSelf());
  // Five blocks at two per frame go as 2, 2 and 1. The step that returns the last block also
  // returns the section, with no extra frame between them.
  RunFrames(1);
  EXPECT_EQ(inactive(), 5);
  EXPECT_TRUE(section->spawnedObjects().empty());
  EXPECT_FALSE(section->gameObject().activeSelf());
  EXPECT_TRUE(SimplePool::IsInPool(&section->gameObject()));
  EXPECT_FALSE(removal.IsRunning());
  // Returned blocks stay under the returned section until they are reused.
  for (GameObject* b : blocks) {
    EXPECT_TRUE(SimplePool::IsInPool(b));
    EXPECT_EQ(b->transform().parent(), &section->transform());
  }
}

TEST_F(SectionTest, RemovalLeavesABlockThatAnotherSectionReusedAndDropsDestroyedOnes) {
  auto sectionPrefab = SectionPrefab(16, 1);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  LevelSection* first = BuildAndLoad(*generator, Row(4));
  std::vector<SBlock*> firstBlocks = Blocks(*first);
  // Something returns one listed block to the pool; the next section takes it.
  SimplePool::Despawn(&firstBlocks[1]->gameObject());
  // Only the first section's list still refers to this block; the pointer in firstBlocks must not
  // be followed once a frame has run.
  engine::Destroy(&firstBlocks[2]->gameObject());
  LevelSection* second = BuildAndLoad(*generator, Row(1, LevelInfo(0, 1)), {0, 5});
  ASSERT_EQ(Blocks(*second)[0], firstBlocks[1]);
  // Neither the early return nor the destruction shortens the list, so the first section now lists
  // a block in use by the second and one that is gone. Its removal has to cope with both.
  ASSERT_EQ(first->spawnedObjects().size(), 4u);

  RunUntilDone(first->DespawnSection());
  EXPECT_TRUE(first->spawnedObjects().empty());
  EXPECT_TRUE(SimplePool::IsInPool(&firstBlocks[0]->gameObject()));
  EXPECT_TRUE(SimplePool::IsInPool(&firstBlocks[3]->gameObject()));
  SBlock* reused = firstBlocks[1];
  EXPECT_TRUE(reused->gameObject().activeInHierarchy());
  // The reused block hangs under the second section by now, and removing the first must neither
  // deactivate it nor move it.
  EXPECT_EQ(reused->transform().parent(), &second->transform());
  EXPECT_EQ(Blocks(*second)[0], reused);
  EXPECT_TRUE(SimplePool::IsInPool(&first->gameObject()));
}

struct RotationCase {
  const char* name;
  BlockType type;        // regular: keeps the template's turn; deadly: accepts the editor's
  float sectionTurn;
  float tileTurn;
  float expectedLocal;   // the block's local rotation under the section
};

class RotationTest : public SectionTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, TheTileTurnIsAppliedOnlyWhereTheTemplateAcceptsIt) {
  const RotationCase& c = GetParam();
  auto sectionPrefab = SectionPrefab(16);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  // With the parent unturned, the section's local turn is also its world turn, which the expected
  // values rely on.
  generator->sectionParent->transform().SetLocalRotation(0);
  LevelSection* section = nullptr;
  // A section turned in its parent keeps that turn as its local rotation.
  auto blueprint = Tiles({Tile(c.type, 0.5f, 0.5f, c.tileTurn)});
  engine::SequenceHandle h = generator->GenerateSection({}, blueprint, section);
  (void)h;
  ASSERT_NE(section, nullptr);
  // Turning the section only matters for blocks spawned after it turned.
  section->transform().SetLocalRotation(c.sectionTurn);
  // The first tile was spawned by the generator before the turn, so a second one is spawned by
  // hand and read back as the last entry of the list.
  section->Spawn(Tile(c.type, 1.5f, 0.5f, c.tileTurn), false);
  SBlock* block = Blocks(*section).back();
  EXPECT_NEAR(block->transform().localRotation(), c.expectedLocal, 1e-4f);
}

// An accepted turn replaces the template's own: deadly has a template turn of 15, yet a tile turn
// of 0 gives 0. The section's local turn is then added, 30 + 90 = 120. A refused tile turn leaves
// the block at world turn 0, which under a section turned by 30 is a local turn of 0 - 30 = -30.
INSTANTIATE_TEST_SUITE_P(
    Rotations, RotationTest,
    ::testing::Values(RotationCase{"AcceptedQuarterTurn", BlockType::deadly, 0, 90, 90},
                      RotationCase{"RefusedKeepsTemplateTurn", BlockType::regular, 0, 90, 0},
                      RotationCase{"AcceptedNoTurn", BlockType::deadly, 0, 0, 0},
                      // Tile turn combined with the section's own local turn, as the rule reads.
                      RotationCase{"AcceptedInTurnedSection", BlockType::deadly, 30, 90, 120},
                      // Refused: the template's own turn (15) in world space, under a section turned 30.
                      RotationCase{"RefusedInTurnedSection", BlockType::regular, 30, 90, -30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionTest, APooledBlockTakesItsNewTilesTurnNotItsOldOne) {
  auto sectionPrefab = SectionPrefab(16);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  LevelSection* first = BuildAndLoad(*generator, Tiles({Tile(BlockType::deadly, 0.5f, 0.5f, 90)}));
  SBlock* block = Blocks(*first)[0];
  EXPECT_NEAR(block->transform().localRotation(), 90, 1e-4f);
  RunUntilDone(first->DespawnSection());
  LevelSection* second = BuildAndLoad(*generator, Tiles({Tile(BlockType::deadly, 0.5f, 0.5f, 180)}, LevelInfo(0, 1)));
  // The pool held a single block of this kind, so the second section must receive the same object.
  // Its turn is then set afresh to 180, not added to the old 90.
  ASSERT_EQ(Blocks(*second)[0], block);
  EXPECT_NEAR(block->transform().localRotation(), 180, 1e-4f);
}

TEST_F(SectionTest, AddBlockAddsATileAtTheCellRelativeToTheSection) {
  auto sectionPrefab = SectionPrefab(16);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  auto blueprint = Row(1);
  LevelSection* section = BuildAndLoad(*generator, blueprint, {2, 3});
  int changes = 0;
  engine::Subscription changed(LevelSection::OnSectionChange, [&] { ++changes; });
  // Drops the events of the build, so the counts below cover AddBlock alone.
  events.clear();
  std::int64_t before = Ticks::Now();

  // The position is given in world space and stored relative to the section: (6.5, 4.5) less the
  // section's (2, 3) is (4.5, 1.5). The new tile goes into the blueprint the test passed in, which
  // the section shares.
  SBlock* added = section->AddBlock(BlockType::deadly, {6.5f, 4.5f}, 90);
  ASSERT_NE(added, nullptr);
  ASSERT_EQ(blueprint->tileDataList.size(), 2u);
  const auto& tile = blueprint->tileDataList[1];
  EXPECT_EQ(tile->blockType, BlockType::deadly);
  EXPECT_EQ(tile->localPosition, (engine::Vector2{4.5f, 1.5f}));
  EXPECT_EQ(tile->localRotation, 90);
  EXPECT_EQ(added->tileData, tile);
  EXPECT_GE(blueprint->blueprintInfo.lastModified, before);
  EXPECT_EQ(Blocks(*section).back(), added);
  EXPECT_EQ(engine::Vector2(added->transform().position()), (engine::Vector2{6.5f, 4.5f}));
  EXPECT_EQ(changes, 1);
  // Only OnInitialize until the section realigns.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, "Initialize");
  RunFrames(3);
  EXPECT_EQ(events.size(), 1u);
}

struct RemoveCase {
  const char* name;
  bool bySBlock;
};

class RemoveEqualTilesTest : public SectionTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveEqualTilesTest, RemovesExactlyTheChosenTileAndItsOwnBlock) {
  auto sectionPrefab = SectionPrefab(16);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  // The two tiles have equal values at one cell, so only identity tells them apart. A search by
  // value would find the first, while the test removes the second.
  auto blueprint = Tiles({Tile(BlockType::regular, 0.5f, 0.5f), Tile(BlockType::regular, 0.5f, 0.5f)});
  LevelSection* section = BuildAndLoad(*generator, blueprint);
  std::vector<SBlock*> blocks = Blocks(*section);
  // These shared pointers keep both tiles alive after the list drops one, so the pointer passed to
  // RemoveBlock and the later comparison stay valid.
  std::shared_ptr<TileData> keep = blueprint->tileDataList[0], remove = blueprint->tileDataList[1];
  int changes = 0;
  engine::Subscription changed(LevelSection::OnSectionChange, [&] { ++changes; });

  if (GetParam().bySBlock) section->RemoveBlock(blocks[1]);
  else section->RemoveBlock(remove.get());

  ASSERT_EQ(blueprint->tileDataList.size(), 1u);
  EXPECT_EQ(blueprint->tileDataList[0], keep);
  ASSERT_EQ(section->spawnedObjects().size(), 1u);
  EXPECT_EQ(Blocks(*section)[0], blocks[0]);
  EXPECT_TRUE(blocks[0]->gameObject().activeSelf());
  // No frame has run since RemoveBlock, so the block must be back in the pool by the time the call
  // returns.
  EXPECT_TRUE(SimplePool::IsInPool(&blocks[1]->gameObject()));
  EXPECT_EQ(changes, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, RemoveEqualTilesTest,
                         ::testing::Values(RemoveCase{"BySBlock", true}, RemoveCase{"ByTileData", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionTest, PooledBlockBehavioursSubscribeOnceAndHearEachBuildOnce) {
  auto sectionPrefab = SectionPrefab(16, 16);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  // Three builds of three blocks need only three clones, as each removal refills the pool for the
  // next build. The probes subscribe in Awake, which runs once per clone, so each block hears
  // Ready three times, once per build; subscribing again on reuse would raise that number.
  for (int level = 0; level < 3; ++level) {
    LevelSection* section = BuildAndLoad(*generator, Row(3, LevelInfo(0, level)));
    RunUntilDone(section->DespawnSection());
  }
  EXPECT_EQ(EventProbe::awakeCount, 3);
  EXPECT_EQ(SimplePool::CloneCount(*probe), 3);
  std::map<std::string, int> readyPerBlock;
  for (const auto& e : EventsNamed("Ready")) ++readyPerBlock[e.block];
  ASSERT_EQ(readyPerBlock.size(), 3u);
  for (const auto& [name, count] : readyPerBlock) EXPECT_EQ(count, 3) << name;
}

TEST_F(SectionTest, RemovingWhileBuildingStopsTheBuilding) {
  auto sectionPrefab = SectionPrefab(1, 1);
  SectionGenerator* generator = MakeSectionGenerator(*sectionPrefab);
  LevelSection* section = nullptr;
  engine::SequenceHandle building = generator->GenerateSection({}, Row(6), section);
  RunFrames(2);
  // One block from the first step and one from each of the two frames.
  ASSERT_EQ(section->spawnedObjects().size(), 3u);
  engine::SequenceHandle removal = section->DespawnSection();
  // Starting the removal ends the build at once. Otherwise it could go on adding blocks to a
  // section that is being emptied; the clone count of three and the absence of Ready show that it
  // did not.
  EXPECT_FALSE(building.IsRunning());
  RunUntilDone(removal);
  EXPECT_EQ(SimplePool::CloneCount(*probe), 3);
  EXPECT_TRUE(SimplePool::IsInPool(&section->gameObject()));
  EXPECT_TRUE(EventsNamed("Ready").empty());
}

}  // namespace
