#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "SectionTestSupport.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BlockSpriteHandler.h"
#include "level/DisableColliderOnSmall.h"
#include "level/EnableIfEdge.h"
#include "level/FourSlice.h"
#include "level/IsEdgeBlock.h"
#include "level/SimpleBlockPlacer.h"
#include "level/WaterSpriteDecider.h"

using engine::GameObject;
using engine::SpritePtr;
using engine::SpriteRenderer;
using engine::Vector2;

namespace {

float Angle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

// A ground block carrying every shape behaviour, each with sprites of its own to tell them apart.
class BlockShapesTest : public SectionTest {
 protected:
  std::map<BlockSpriteType, SpritePtr> typeSprites;
  SpritePtr corner = Solid(0x010101), regular = Solid(0x020202), full = Solid(0x030303);
  std::vector<SpritePtr> singles = {Solid(0x040404), Solid(0x050505)};
  Prefab deco{"Deco", [](GameObject& root) { root.SetLayer(BlockLayers::Decoration()); }};
  Prefab shape{"Shape", [this](GameObject& root) { BuildShape(root); }};
  BlockPrefabDictionary shapes = [this] {
    BlockPrefabDictionary d;
    d.blockPrefabs[static_cast<size_t>(BlockType::regular)] = std::shared_ptr<Prefab>(&shape, [](Prefab*) {});
    return d;
  }();
  std::unique_ptr<Prefab> sectionPrefab = SectionPrefab(64, 64, &shapes);
  SectionGenerator* generator = nullptr;

  static SpritePtr Solid(unsigned rgb) { return engine::ProceduralSprites::SolidColor(engine::Color::FromRGB(rgb)); }

  void SetUp() override {
    SectionTest::SetUp();
    for (int t = 0; t <= static_cast<int>(BlockSpriteType::inside); ++t)
      typeSprites[static_cast<BlockSpriteType>(t)] = Solid(0x100000u * static_cast<unsigned>(t + 1));
    generator = MakeSectionGenerator(*sectionPrefab);
  }

  void BuildShape(GameObject& root) {
    root.SetLayer(BlockLayers::Ground());
    root.AddComponent<SBlock>()->acceptEditorRotation = true;
    auto* box = root.AddComponent<engine::BoxCollider2D>(Vector2{1, 1});
    auto child = [&](const char* name) {
      auto* go = GameObject::Create(name, &root.transform());
      return go->AddComponent<SpriteRenderer>();
    };
    auto* handler = root.AddComponent<BlockSpriteHandler>();
    handler->groundLayer = BlockLayers::GroundMask();
    handler->spriteSide = typeSprites[BlockSpriteType::side];
    handler->spriteCorner = typeSprites[BlockSpriteType::corner];
    handler->spriteHorseshoe = typeSprites[BlockSpriteType::horseshoe];
    handler->spriteTwoSides = typeSprites[BlockSpriteType::twoSides];
    handler->spriteFourSides = typeSprites[BlockSpriteType::fourSides];
    handler->spriteNone = typeSprites[BlockSpriteType::none];
    handler->spriteInside = typeSprites[BlockSpriteType::inside];
    handler->spriteRenderer = child("Sprite");

    auto* edge = root.AddComponent<IsEdgeBlock>();
    edge->groundLayer = BlockLayers::GroundMask();
    auto* placer = root.AddComponent<SimpleBlockPlacer>();
    placer->spriteRenderer = child("Edge");
    placer->blobRenderer = child("Blob");
    placer->outlineRenderer = child("Outline");
    placer->disableCollider = box;
    placer->singleSprites = singles;
    auto* onEdge = GameObject::Create("EdgeOnly", &root.transform(), false);
    auto* enable = root.AddComponent<EnableIfEdge>();
    enable->isEdgeBlock = edge;
    enable->enableOnEdge = onEdge;

    auto* slice = root.AddComponent<FourSlice>();
    slice->checkLayer = BlockLayers::GroundMask();
    slice->cornerSprite = corner;
    slice->regularSprite = regular;
    slice->upperRightSpriteRenderer = child("UR");
    slice->lowerRightSpriteRenderer = child("LR");
    slice->lowerLeftSpriteRenderer = child("LL");
    slice->upperLeftSpriteRenderer = child("UL");
    slice->fullSpriteRenderer = child("Full");
    slice->decoPrefab = &deco;

    root.AddComponent<WaterSpriteDecider>()->checkLayer = BlockLayers::GroundMask();
  }

  LevelSection* Build(const std::vector<std::string>& map, std::vector<float> turns = {}) {
    auto blueprint = LevelMap::MakeBlueprint(map);
    for (size_t i = 0; i < turns.size() && i < blueprint->tileDataList.size(); ++i)
      blueprint->tileDataList[i]->localRotation = turns[i];
    return BuildAndLoad(*generator, blueprint);
  }
  // The block whose cell centre is (x, y).
  static SBlock* At(LevelSection& section, float x, float y) {
    for (SBlock* b : Blocks(section))
      if (b->tileData->localPosition == Vector2{x, y}) return b;
    ADD_FAILURE() << "no block at " << x << ", " << y;
    return nullptr;
  }
  static SpriteRenderer* Part(SBlock* b, const char* name) {
    return b->transform().Find(name)->gameObject().GetComponent<SpriteRenderer>();
  }
};

TEST_F(BlockShapesTest, ASingleBlockIsRoundOnEverySide) {
  LevelSection* section = Build({"#"});
  SBlock* b = At(*section, 0.5f, 0.5f);
  auto* handler = b->GetComponent<BlockSpriteHandler>();
  EXPECT_EQ(handler->type(), BlockSpriteType::fourSides);
  EXPECT_EQ(Part(b, "Sprite")->sprite, typeSprites[BlockSpriteType::fourSides]);
  EXPECT_FLOAT_EQ(Angle(Part(b, "Sprite")->transform().rotation()), 0);

  auto* edge = b->GetComponent<IsEdgeBlock>();
  EXPECT_TRUE(edge->isEdgeBlock);
  EXPECT_EQ(edge->edgeRotations, (std::vector<float>{0, -90, 180, 90}));  // up, right, down, left
  for (const auto& n : edge->upRightDownLeftNeighbors) EXPECT_FALSE(n);

  for (const char* q : {"UR", "LR", "LL", "UL"}) {
    EXPECT_EQ(Part(b, q)->sprite, corner) << q;
    EXPECT_TRUE(Part(b, q)->enabled()) << q;
  }
  EXPECT_FALSE(Part(b, "Full")->enabled());

  EXPECT_TRUE(Part(b, "Edge")->enabled());
  EXPECT_TRUE(Part(b, "Outline")->enabled());
  EXPECT_FALSE(Part(b, "Blob")->enabled());
  EXPECT_TRUE(Part(b, "Edge")->sprite == singles[0] || Part(b, "Edge")->sprite == singles[1]);
  EXPECT_TRUE(b->GetComponent<engine::BoxCollider2D>()->enabled());
  EXPECT_TRUE(b->transform().Find("EdgeOnly")->gameObject().activeSelf());

  auto* water = b->GetComponent<WaterSpriteDecider>();
  EXPECT_FALSE(water->up() || water->right() || water->down() || water->left());
}

TEST_F(BlockShapesTest, TheMiddleOfAFilledSquareIsInterior) {
  LevelSection* section = Build({"###", "###", "###"});
  SBlock* b = At(*section, 1.5f, 1.5f);
  EXPECT_EQ(b->GetComponent<BlockSpriteHandler>()->type(), BlockSpriteType::none);
  EXPECT_EQ(Part(b, "Sprite")->sprite, typeSprites[BlockSpriteType::none]);
  auto* edge = b->GetComponent<IsEdgeBlock>();
  EXPECT_FALSE(edge->isEdgeBlock);
  EXPECT_TRUE(edge->edgeRotations.empty());
  const Vector2 sides[4] = {{1.5f, 2.5f}, {2.5f, 1.5f}, {1.5f, 0.5f}, {0.5f, 1.5f}};  // up, right, down, left
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(edge->upRightDownLeftNeighbors[i].Get(), At(*section, sides[i].x, sides[i].y)->GetComponent<IsEdgeBlock>());

  EXPECT_FALSE(Part(b, "Edge")->enabled());
  EXPECT_FALSE(Part(b, "Outline")->enabled());
  EXPECT_TRUE(Part(b, "Blob")->enabled());
  EXPECT_FALSE(b->GetComponent<engine::BoxCollider2D>()->enabled());
  EXPECT_FALSE(b->transform().Find("EdgeOnly")->gameObject().activeSelf());
  EXPECT_TRUE(Part(b, "Full")->enabled());
  for (const char* q : {"UR", "LR", "LL", "UL"}) EXPECT_FALSE(Part(b, q)->enabled()) << q;
  EXPECT_EQ(b->GetComponent<FourSlice>()->deco(), nullptr);
  auto* water = b->GetComponent<WaterSpriteDecider>();
  EXPECT_TRUE(water->up() && water->right() && water->down() && water->left());

  // The edge blocks keep their colliders.
  EXPECT_TRUE(At(*section, 0.5f, 0.5f)->GetComponent<engine::BoxCollider2D>()->enabled());
}

TEST_F(BlockShapesTest, ABlockOpenOnlyAtACornerIsAnEdgeWithoutEdgeRotations) {
  LevelSection* section = Build({"##.", "###", "###"});
  auto* edge = At(*section, 1.5f, 1.5f)->GetComponent<IsEdgeBlock>();
  EXPECT_TRUE(edge->isEdgeBlock);
  EXPECT_TRUE(edge->edgeRotations.empty());
  EXPECT_EQ(At(*section, 1.5f, 1.5f)->GetComponent<BlockSpriteHandler>()->type(), BlockSpriteType::none);
  // Its upper right quarter is not rounded: two of its three cells are filled.
  EXPECT_EQ(Part(At(*section, 1.5f, 1.5f), "UR")->sprite, regular);
}

struct ShapeCase {
  const char* name;
  std::vector<std::string> map;
  Vector2 cell;
  BlockSpriteType type;
  float worldRotation;
};

class ShapeCaseTest : public BlockShapesTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeCaseTest, PicksTheSpriteAndTurnOfItsOpenSides) {
  const ShapeCase& c = GetParam();
  LevelSection* section = Build(c.map);
  SBlock* b = At(*section, c.cell.x, c.cell.y);
  EXPECT_EQ(b->GetComponent<BlockSpriteHandler>()->type(), c.type);
  EXPECT_EQ(Part(b, "Sprite")->sprite, typeSprites[c.type]);
  EXPECT_FLOAT_EQ(Angle(Part(b, "Sprite")->transform().rotation()), c.worldRotation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeCaseTest,
    ::testing::Values(ShapeCase{"ColumnTop", {"#", "#", "#"}, {0.5f, 2.5f}, BlockSpriteType::horseshoe, 180},
                      ShapeCase{"ColumnMiddle", {"#", "#", "#"}, {0.5f, 1.5f}, BlockSpriteType::twoSides, 0},
                      ShapeCase{"OpenUpAndRight", {"##", ".#"}, {1.5f, 1.5f}, BlockSpriteType::corner, 270},
                      ShapeCase{"OpenLeftAndDown", {"#.", "##"}, {0.5f, 0.5f}, BlockSpriteType::corner, 90},
                      ShapeCase{"FloorTop", {"###", "###"}, {1.5f, 1.5f}, BlockSpriteType::side, 0},
                      ShapeCase{"RowEnd", {"###"}, {2.5f, 0.5f}, BlockSpriteType::horseshoe, 90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockShapesTest, ATurnedBlockLooksAlongWorldAxesForItsSpriteAndItsOwnAxesForItsQuarters) {
  // The right block is turned a quarter: its up axis points to the world's left, at its neighbour.
  LevelSection* section = Build({"##"}, {0, 90});
  SBlock* b = At(*section, 1.5f, 0.5f);
  ASSERT_NEAR(Angle(b->transform().rotation()), 90, 1e-4f);
  // World axes: only the left is blocked; the sprite's turn is a world turn, not one added to the block's.
  EXPECT_EQ(b->GetComponent<BlockSpriteHandler>()->type(), BlockSpriteType::horseshoe);
  EXPECT_NEAR(Angle(Part(b, "Sprite")->transform().rotation()), 90, 1e-3f);
  // Own axes: the neighbour is "up"; the quarters on the block's own lower side are rounded.
  auto* slice = b->GetComponent<FourSlice>();
  EXPECT_TRUE(slice->up());
  EXPECT_FALSE(slice->right() || slice->down() || slice->left());
  EXPECT_EQ(Part(b, "UR")->sprite, regular);
  EXPECT_EQ(Part(b, "UL")->sprite, regular);
  EXPECT_EQ(Part(b, "LR")->sprite, corner);
  EXPECT_EQ(Part(b, "LL")->sprite, corner);
  // The edge test looks along world axes too.
  EXPECT_EQ(b->GetComponent<IsEdgeBlock>()->edgeRotations, (std::vector<float>{0, -90, 180}));
}

TEST_F(BlockShapesTest, APooledBlockForgetsItsLastLook) {
  LevelSection* square = Build({"###", "###", "###"});
  SBlock* middle = At(*square, 1.5f, 1.5f);
  ASSERT_FALSE(middle->GetComponent<engine::BoxCollider2D>()->enabled());
  RunUntilDone(square->DespawnSection());
  // All nine come back for a row; the old middle one must be solid again before its neighbours
  // look for it when the section is ready.
  LevelSection* row = Build({"#########"});
  ASSERT_EQ(SimplePool::CloneCount(shape), 9);
  for (SBlock* b : Blocks(*row)) {
    bool end = b->tileData->localPosition.x == 0.5f || b->tileData->localPosition.x == 8.5f;
    EXPECT_EQ(b->GetComponent<BlockSpriteHandler>()->type(), end ? BlockSpriteType::horseshoe : BlockSpriteType::twoSides)
        << b->tileData->localPosition.x;
    EXPECT_EQ(b->GetComponent<FourSlice>()->left(), !(b->tileData->localPosition.x == 0.5f));
  }
  EXPECT_TRUE(middle->GetComponent<engine::BoxCollider2D>()->enabled());
  EXPECT_TRUE(Part(middle, "Edge")->enabled());
  EXPECT_FALSE(Part(middle, "Blob")->enabled());
  ASSERT_EQ(middle->tileData->localPosition, (Vector2{4.5f, 0.5f}));  // fifth back, fifth out
  EXPECT_TRUE(Part(middle, "Full")->enabled());  // no quarter of a row's middle is rounded
}

TEST_F(BlockShapesTest, DecorationsSitOnOpenSidesAndGoBackWithTheirBlocks) {
  engine::Random::Seed(5);
  std::vector<std::string> map = {"#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.", "........................................",
                                  "###.###.###.###.###.###.###.###.###.###."};
  LevelSection* section = Build(map);
  int decorated = 0;
  for (SBlock* b : Blocks(*section)) {
    GameObject* d = b->GetComponent<FourSlice>()->deco();
    if (!d) continue;
    ++decorated;
    Vector2 offset = Vector2(d->transform().position()) - Vector2(b->transform().position());
    EXPECT_NEAR(offset.magnitude(), 1, 1e-4f);
    // On an open cell, facing out of the block (up stays up for a top decoration).
    EXPECT_EQ(engine::Physics2D::OverlapPoint(d->transform().position(), BlockLayers::GroundMask()), nullptr);
    Vector2 up = d->transform().up();
    EXPECT_NEAR(up.x, offset.x, 1e-4f);
    EXPECT_NEAR(up.y, offset.y, 1e-4f);
    EXPECT_NE(d->transform().parent(), &b->transform());
  }
  EXPECT_GT(decorated, 0);
  EXPECT_EQ(SimplePool::CloneCount(deco), decorated);
  RunUntilDone(section->DespawnSection());
  EXPECT_EQ(SimplePool::AvailableCount(deco), decorated);
}

struct SmallCase {
  float parentScale, scale;
  bool colliderOn;
};

class DisableColliderOnSmallTest : public EngineTest, public ::testing::WithParamInterface<SmallCase> {};

TEST_P(DisableColliderOnSmallTest, TheColliderIsOnOnlyAboveTheThreshold) {
  const SmallCase& c = GetParam();
  auto* parent = GameObject::Create("Parent");
  parent->transform().SetLocalScale(c.parentScale);
  auto* spike = GameObject::Create("Spike", &parent->transform(), false);
  auto* box = spike->AddComponent<engine::BoxCollider2D>();
  spike->AddComponent<DisableColliderOnSmall>();
  spike->SetActive(true);
  spike->transform().SetLocalScale({c.scale, 1, 1});
  RunFrames(1);
  EXPECT_EQ(box->enabled(), c.colliderOn);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}, engine::Physics2D::ALL_LAYERS) != nullptr, c.colliderOn);
}

INSTANTIATE_TEST_SUITE_P(Scales, DisableColliderOnSmallTest,
                         ::testing::Values(SmallCase{1, 0.5f, false}, SmallCase{1, 0.51f, true},
                                           SmallCase{1, 1, true}, SmallCase{0.5f, 1, false},
                                           SmallCase{0.5f, 1.02f, true}));

}  // namespace
