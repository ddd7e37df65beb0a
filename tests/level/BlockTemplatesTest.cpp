/*
 * Builds sections of blocks and checks what comes out of them: layers, tags, flags, sprites,
 * shapes, physics bodies and pooled clones. The first group of tests lays out its own tiles, hands
 * them to a section generator and reads the spawned blocks back in the order of the tiles. The
 * second group goes through LevelGenerator, which takes its levels from BlueprintHolder.
 * BlueprintHolder, the pools and the physics world are shared by the whole process, so the holder
 * is reset around each test of the second group and clone and body counts are totals, not counts
 * for one section.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <set>
#include <string>

#include "SectionTestSupport.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BlockSpriteHandler.h"
#include "level/BlockTemplates.h"
#include "level/BlueprintHolder.h"
#include "level/IsEdgeBlock.h"
#include "level/LevelGenerator.h"
#include "level/SectionTemplate.h"

using engine::LogLevel;

namespace {

// One row of expectations for a block kind. The names are compared as text with what the engine
// reports, so a renamed layer or tag must be changed here as well.
struct KindCase {
  BlockType type;
  const char* layer;  // of every collider of the block
  const char* tag;
  bool trigger;
  bool acceptEditorRotation;
};

// The size is fixed by BlockTypes::COUNT. One row too many does not compile, but a missing one
// would be filled with zeros and null names, so a new kind needs its own row. The tests find a
// kind through its type field, not through its position in the table.
const KindCase KINDS[BlockTypes::COUNT] = {
    {BlockType::regular, "Ground", "Ground", false, false},
    {BlockType::deadly, "Deadly", "Deadly", false, false},
    {BlockType::start, "Default", "Untagged", true, false},
    {BlockType::end, "Goal", "Untagged", true, false},
    {BlockType::power, "Pickup", "Untagged", true, false},
    {BlockType::valuable, "Pickup", "Untagged", true, false},
    {BlockType::pinwheel, "Decoration", "Untagged", true, false},
    {BlockType::deadlyTravel, "Deadly", "Deadly", false, false},
    {BlockType::key, "Pickup", "Untagged", true, false},
    {BlockType::keyBlock, "Ground", "Ground", false, false},
    {BlockType::vanishBlock, "Ground", "Ground", false, false},
    {BlockType::upBlock, "Ground", "Ground", false, true},
    {BlockType::spikeEdges, "Deadly", "Deadly", false, true},
    {BlockType::enemyNormal, "Deadly", "Deadly/Ghost", false, false},
    {BlockType::cannon, "Ground", "Ground", false, true},
    {BlockType::expanderSpike, "Deadly", "Deadly", false, true},
    {BlockType::superBouncy, "Ground", "Ground", false, false},
    {BlockType::stickyBlock, "Ground", "Ground", false, false},
    {BlockType::rotatingBlock, "Ground", "Ground", false, true},
    {BlockType::aimingCannon, "Ground", "Ground", false, true},
    {BlockType::stickySpecial, "Pickup", "StickySpecial", true, false},
    {BlockType::stickyReverse, "Pickup", "StickySpecial", true, false},
    {BlockType::stickyNormal, "Pickup", "StickySpecial", true, false},
    {BlockType::oneWay, "OneWay", "One-way Ground", false, true},
    {BlockType::inverseLock, "Ground", "Ground", false, false},
    {BlockType::powerNograv, "Pickup", "Untagged", true, false},
    {BlockType::movingBlock, "Ground", "Ground", false, true},
    {BlockType::ice, "Ground", "Ground", false, false},
    {BlockType::water, "Water", "Water", true, false},
    {BlockType::current, "Water", "Water", true, true},
};

class BlockTemplatesTest : public SectionTest {};

// The loop asks for each number below COUNT and then steps just outside the range on both sides:
// 30 is the first number after the last kind and -1 the last before the first. Both must give null
// instead of reading beyond the dictionary.
TEST_F(BlockTemplatesTest, EveryKindHasItsTemplateInTheDictionary) {
  const BlockPrefabDictionary& d = BlockPrefabDictionary::Default();
  for (std::int32_t kind = 0; kind < BlockTypes::COUNT; ++kind) {
    const Prefab* prefab = d.GetPrefab(static_cast<BlockType>(kind));
    ASSERT_NE(prefab, nullptr) << kind;
    EXPECT_EQ(prefab->name(), BlockTemplates::PrefabName(static_cast<BlockType>(kind)));
  }
  EXPECT_EQ(BlockTemplates::PrefabName(BlockType::deadlyTravel), "DeadlyTravel");
  EXPECT_EQ(d.GetPrefab(static_cast<BlockType>(30)), nullptr);
  EXPECT_EQ(d.GetPrefab(static_cast<BlockType>(-1)), nullptr);
}

TEST_F(BlockTemplatesTest, EachKindCarriesItsColliderLayerTagFlagsAndLook) {
  // One block of each kind, two cells apart so none is another's neighbour.
  std::vector<std::shared_ptr<TileData>> tiles;
  // The size is read before the push, so the first tile lands at x 0.5, the second at 2.5 and the
  // third at 4.5. Each tile asks for a quarter turn of 90 degrees, which lets the rotation check
  // below tell the templates that take it from those that ignore it.
  for (const KindCase& k : KINDS) tiles.push_back(Tile(k.type, 2.0f * static_cast<float>(tiles.size()) + 0.5f, 0.5f, 90));
  SectionGenerator* generator = MakeSectionGenerator(SectionTemplate::Default());
  LevelSection* section = BuildAndLoad(*generator, Tiles(tiles));
  ASSERT_EQ(section->spawnedObjects().size(), static_cast<size_t>(BlockTypes::COUNT));

  for (size_t i = 0; i < std::size(KINDS); ++i) {
    const KindCase& k = KINDS[i];
    SCOPED_TRACE(BlockTypes::Name(k.type));
    // Relies on blocks being listed in the order of their tiles. The type check that follows would
    // show a shifted order before the other expectations could mislead.
    SBlock* block = Blocks(*section)[i];
    EXPECT_EQ(block->tileData->blockType, k.type);
    EXPECT_EQ(block->acceptEditorRotation, k.acceptEditorRotation);
    EXPECT_EQ(block->isSticky, k.type == BlockType::stickyBlock);
    EXPECT_EQ(block->isSlippery, k.type == BlockType::ice);
    // The tile's quarter turn shows only where the template takes it; spikes turn themselves away
    // from their wall, and with none around they point up.
    const bool turnsToItsWall = k.type == BlockType::spikeEdges;
    // With a tile rotation of 90, a cannon is expected at 90, a regular block at 0 because it does
    // not accept the rotation, and spikeEdges at 0 although it does.
    EXPECT_NEAR(block->transform().localRotation(), k.acceptEditorRotation && !turnsToItsWall ? 90.0f : 0.0f, 1e-4f);

    auto colliders = block->gameObject().GetComponentsInChildren<engine::Collider2D>(true);
    // Stops here on an empty list: the loop would pass without checking anything, and colliders[0]
    // is read after it.
    ASSERT_FALSE(colliders.empty());
    for (engine::Collider2D* c : colliders) {
      // A body of its own below the block (a cannon's shot) is something the block carries, not the block.
      auto* body = c->gameObject().GetComponentInParent<engine::Rigidbody2D>();
      if (body && &body->gameObject() != &block->gameObject()) continue;
      EXPECT_EQ(engine::Layers::LayerToName(c->gameObject().layer()), k.layer) << c->gameObject().name();
      EXPECT_EQ(c->tag(), k.tag) << c->gameObject().name();
      EXPECT_EQ(c->isTrigger(), k.trigger) << c->gameObject().name();
    }
    EXPECT_EQ(colliders[0]->oneWay(), k.type == BlockType::oneWay);

    auto renderers = block->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    for (engine::SpriteRenderer* r : renderers) EXPECT_NE(r->sprite, nullptr) << r->gameObject().name();
  }
  // Covers the whole test, so an error logged while one kind was being built fails it even when
  // the values above match.
  EXPECT_EQ(log.Count(LogLevel::error), 0u);
}

TEST_F(BlockTemplatesTest, SolidAndHazardBlocksFillTheirCellCentre) {
  // Shapes find their neighbours by a point test at the cell centre.
  const BlockType solid[] = {BlockType::regular, BlockType::deadly, BlockType::keyBlock, BlockType::cannon,
                             BlockType::spikeEdges, BlockType::expanderSpike, BlockType::stickyBlock, BlockType::ice,
                             BlockType::water};
  std::vector<std::shared_ptr<TileData>> tiles;
  for (BlockType t : solid) tiles.push_back(Tile(t, 2.0f * static_cast<float>(tiles.size()) + 0.5f, 0.5f));
  SectionGenerator* generator = MakeSectionGenerator(SectionTemplate::Default());
  LevelSection* section = BuildAndLoad(*generator, Tiles(tiles));
  for (SBlock* b : Blocks(*section)) {
    // The mask has a single bit set, the one for the block's own layer; layer 3, for example,
    // gives 8. A collider on another layer therefore cannot answer for the block, and the check on
    // the owner below rules out a neighbour on the same layer.
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(b->transform().position(), 1 << b->gameObject().layer());
    ASSERT_NE(hit, nullptr) << BlockTypes::Name(b->tileData->blockType);
    EXPECT_EQ(hit->GetComponentInParent<SBlock>(), b);
  }
}

// A section's static blocks (every collider with no Rigidbody2D above it) are fixtures of a few
// bodies shared at the section, up to 128 a body; moving blocks keep their own bodies. The bodies
// go with the blocks and come back the same from warm pools.
TEST_F(BlockTemplatesTest, ASectionsStaticBlocksShareItsBodies) {
  // The first row holds one block of each kind, three cells apart, from x 0.5 to 87.5. Above it
  // come 200 regular blocks in four rows of 50. For i = 120 the column is 20 and the row 2, which
  // gives x 20.5 and y 10.5. With 200 of them, one body of 128 cannot be enough.
  std::vector<std::shared_ptr<TileData>> tiles;
  for (std::int32_t kind = 0; kind < BlockTypes::COUNT; ++kind)
    tiles.push_back(Tile(static_cast<BlockType>(kind), 3.0f * static_cast<float>(kind) + 0.5f, 0.5f));
  for (int i = 0; i < 200; ++i) tiles.push_back(Tile(BlockType::regular, static_cast<float>(i % 50) + 0.5f, 6.5f + 2 * (i / 50)));
  SectionGenerator* generator = MakeSectionGenerator(SectionTemplate::Default());
  // The same generator builds the same tiles twice. The second round takes its blocks from what
  // the first one gave back, so state left behind on a pooled collider or body would show up as a
  // different count.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "cold" : "from warm pools");
    // The section stands away from the origin on purpose: shared bodies must sit at the section's
    // own position, and at 0, 0 a body that was never placed would pass as well.
    LevelSection* section = BuildAndLoad(*generator, Tiles(tiles), {2, -3});
    std::set<const b2Body*> shared, own;
    size_t sharedColliders = 0;
    for (engine::Collider2D* c : section->gameObject().GetComponentsInChildren<engine::Collider2D>()) {
      if (!c->isInWorld()) continue;
      // A collider with an attached Rigidbody2D belongs to a body of its own. A null result marks
      // a static one, whose fixtures must then lead to one of the shared bodies. The sets keep
      // each body once, however many fixtures point to it.
      if (engine::Rigidbody2D* body = c->attachedRigidbody()) {
        own.insert(body->body());
        continue;
      }
      ++sharedColliders;
      for (const b2Fixture* f : c->fixtures()) {
        shared.insert(f->GetBody());
        EXPECT_NEAR(f->GetBody()->GetPosition().x, 2.0f, 1e-6f) << c->gameObject().name();
        EXPECT_NEAR(f->GetBody()->GetPosition().y, -3.0f, 1e-6f) << c->gameObject().name();
      }
    }
    EXPECT_GT(sharedColliders, 200u);
    // Division rounded up: 256 colliders need (256 + 127) / 128 = 2 bodies, and 257 need 3. A
    // larger result would mean that bodies are opened before the earlier ones are full.
    EXPECT_EQ(shared.size(), (sharedColliders + 127) / 128);
    EXPECT_FALSE(own.empty()) << "moving blocks";
    // Compares with the engine's own total, so a body that no collider of the section refers to is
    // noticed too.
    EXPECT_EQ(engine::Physics2D::bodyCount(), static_cast<int>(shared.size() + own.size()));
    // The despawn has to run to its end before the count; the zero also guarantees that the next
    // round starts without leftover bodies.
    RunUntilDone(section->DespawnSection());
    EXPECT_EQ(engine::Physics2D::bodyCount(), 0);
  }
  EXPECT_EQ(log.Count(LogLevel::error), 0u);
}

// The development world built with the game's own templates.
class DevWorldBuildTest : public SectionTest {
 protected:
  // BlueprintHolder keeps its levels in static state. It is reset before the test, so that nothing
  // held by an earlier one is used, and again in TearDown before the base class takes down its
  // part.
  void SetUp() override {
    SectionTest::SetUp();
    BlueprintHolder::Reset();
  }
  void TearDown() override {
    BlueprintHolder::Reset();
    SectionTest::TearDown();
  }
  // Builds one level of world 0 and returns its section. The object is switched on only after both
  // components are added and the empty section prefab is set, so nothing starts with the prefab
  // still unset. RunUntilDone finishes the build before the section is read.
  LevelSection* BuildLevel(int level) {
    auto* go = engine::GameObject::Create("LevelGenerator", nullptr, false);
    go->AddComponent<SectionGenerator>()->emptySectionPrefab = &SectionTemplate::Default();
    auto* generator = go->AddComponent<LevelGenerator>();
    go->SetActive(true);
    RunUntilDone(generator->BuildSection(0, level));
    return generator->currentSection();
  }
  // Finds the block whose tile lies exactly at x, y, or null when there is none. Comparing floats
  // for equality works here because cell centres such as 7.5 are represented exactly.
  static SBlock* At(LevelSection& section, float x, float y) {
    for (SBlock* b : Blocks(section))
      if (b->tileData->localPosition == engine::Vector2{x, y}) return b;
    return nullptr;
  }
};

TEST_F(DevWorldBuildTest, GroundTakesItsShapeFromItsNeighbours) {
  LevelSection* section = BuildLevel(0);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->spawnedObjects().size(), section->blueprint->tileDataList.size());
  // Needs a cell that holds a block with a BlockSpriteHandler, as the pointers are followed
  // without a check. The coordinates below therefore belong to the layout of level 0 and change
  // with it.
  auto typeAt = [&](float x, float y) { return At(*section, x, y)->GetComponent<BlockSpriteHandler>()->type(); };
  EXPECT_EQ(typeAt(0.5f, 16.5f), BlockSpriteType::corner);      // the frame's top-left corner
  EXPECT_EQ(typeAt(5.5f, 16.5f), BlockSpriteType::twoSides);    // the top wall: open above and below
  EXPECT_EQ(typeAt(7.5f, 13.5f), BlockSpriteType::side);        // the T's bar, over its stem
  EXPECT_EQ(typeAt(7.5f, 12.5f), BlockSpriteType::horseshoe);   // the stem
  EXPECT_EQ(typeAt(2.5f, 11.5f), BlockSpriteType::corner);      // top-left of the 2x2
  EXPECT_EQ(typeAt(3.5f, 1.5f), BlockSpriteType::none);         // inside the floor's bump
  EXPECT_EQ(log.Count(LogLevel::error) + log.Count(LogLevel::warning), 0u);
}

TEST_F(DevWorldBuildTest, AHazardMassShowsThornsOnItsEdgeAndACoreInside) {
  LevelSection* section = BuildLevel(1);
  ASSERT_NE(section, nullptr);
  // The two cells touch diagonally: the edge block lies one to the left and one up from the core.
  // They are in the same mass, so the difference between them comes from their surroundings.
  SBlock* core = At(*section, 2.5f, 6.5f);
  SBlock* edge = At(*section, 1.5f, 7.5f);
  ASSERT_TRUE(core && edge);
  EXPECT_FALSE(core->GetComponent<IsEdgeBlock>()->isEdgeBlock);
  EXPECT_TRUE(edge->GetComponent<IsEdgeBlock>()->isEdgeBlock);
  // Looks up a child by name and reads whether its renderer is switched on. Both parts exist on
  // each of the two blocks; exactly one of them is expected to show.
  auto enabled = [](SBlock* b, const char* part) {
    return b->transform().Find(part)->gameObject().GetComponent<engine::SpriteRenderer>()->enabled();
  };
  EXPECT_TRUE(enabled(core, "Blob"));
  EXPECT_FALSE(enabled(core, "Thorns"));
  EXPECT_TRUE(enabled(edge, "Thorns"));
  EXPECT_FALSE(enabled(edge, "Blob"));
  EXPECT_EQ(log.Count(LogLevel::error) + log.Count(LogLevel::warning), 0u);
}

TEST_F(DevWorldBuildTest, MovingBetweenLevelsMakesNoNewObjectsOnceThePoolsAreWarm) {
  auto* go = engine::GameObject::Create("LevelGenerator", nullptr, false);
  go->AddComponent<SectionGenerator>()->emptySectionPrefab = &SectionTemplate::Default();
  auto* generator = go->AddComponent<LevelGenerator>();
  go->SetActive(true);
  // Decorations come by chance: their pools are filled for one on every block that may carry one.
  int sticky = 0, ice = 0;
  // Takes the highest count found in a single level, not the sum: levels with 3, 8 and 5 sticky
  // blocks would give 8. Each comparison adds 0 or 1.
  for (LevelInfo info : BlueprintHolder::loadedLevels()) {
    int s = 0, i = 0;
    for (const auto& tile : BlueprintHolder::GetBlueprint(info)->tileDataList) {
      s += tile->blockType == BlockType::stickyBlock;
      i += tile->blockType == BlockType::ice;
    }
    sticky = std::max(sticky, s);
    ice = std::max(ice, i);
  }
  SimplePool::Preload(BlockTemplates::StickyDeco(), nullptr, sticky);
  SimplePool::Preload(BlockTemplates::IceDeco(), nullptr, ice);

  const auto& levels = BlueprintHolder::loadedLevels();
  // A cycle needs several levels, so that each build replaces a different level from the one it
  // creates.
  ASSERT_GE(levels.size(), 3u);
  auto cycle = [&] {
    for (LevelInfo info : levels) RunUntilDone(generator->BuildSection(info.worldNum, info.levelNum));
  };
  cycle();
  // In the first cycle the first level had no section to replace. Only now has it been built while
  // the last level was being removed, which is why one cycle would be too few before taking the
  // baseline.
  cycle();  // each level has now been built beside the removal of the one before it
  long long warm = SimplePool::totalCloneCount();
  for (int round = 0; round < 3; ++round) cycle();
  // The total covers the clones of all pools, so one extra object anywhere in three further cycles
  // fails the test.
  EXPECT_EQ(SimplePool::totalCloneCount(), warm);
  EXPECT_EQ(SimplePool::CloneCount(SectionTemplate::Default()), 2);  // the current one and the one going
}

}  // namespace
