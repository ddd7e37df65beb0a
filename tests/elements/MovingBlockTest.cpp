/*
 * Drives moving blocks and travelers through the harness and measures where they end up and how
 * long they take. Most blocks are turned by -90 degrees, so that their up points right, and are
 * caught either through MarkBubbleAttach or by a jumping bubble. Positions follow from the grid: a
 * cell is one unit wide, so column 1 is centred at x = 1.5 and a wall in column 6 has its face at
 * x = 6. Travelers move only while the bubble is visible, so their tests spawn one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HazardTestSupport.h"
#include "bubble/Bubble.h"
#include "bubble/ShotTimeManager.h"
#include "elements/MovingBlock.h"
#include "elements/Traveler.h"
#include "elements/TravelerFace.h"
#include "elements/TravelerSpots.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BlockPrefabDictionary.h"
#include "level/BlockTemplates.h"
#include "level/Prefab.h"

using engine::Vector2;

namespace {

// Game time from now until the block comes to rest (physics steps), or -1.
float SlideTime(PlayHarness& h, MovingBlock* block) {
  int steps = 0;
  // Physics steps are counted rather than frames, because the slide is timed by the physics; steps
  // times fixedDeltaTime is the game time. The subscription lasts until the function returns.
  engine::Subscription count(engine::Engine::physicsStep, [&](float) { ++steps; });
  if (h.RunUntil([&] { return !block->isMoving(); }, 300) < 0) return -1;
  return static_cast<float>(steps) * engine::Time::fixedDeltaTime;
}

}  // namespace

class MovingBlocks : public HazardTest {};

TEST_F(MovingBlocks, ACatchSlidesTheBlockToTheNextObstacleAndTheNextOneBack) {
  PlayHarness h({
      "#.....#",
  });
  // Turned so that its up points right.
  SBlock* sblock = AddBlock(h, BlockType::movingBlock, h.CellCentre(1, 0), -90);
  auto* block = sblock->GetComponent<MovingBlock>();
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->activeArrowSpriteRenderer, nullptr);
  EXPECT_NEAR(block->up().x, 1, 1e-5f);
  EXPECT_FLOAT_EQ(block->activeArrowSpriteRenderer->color.a, 0);
  // The physics keeps the turn the section gave it, arrow and all.
  h.Frames(3);
  EXPECT_NEAR(sblock->transform().up().x, 1, 1e-5f);
  EXPECT_NEAR(block->arrow->transform().up().x, 1, 1e-5f);
  // moveTime is the time per unit of distance, not for the whole slide, as the product with
  // distance below shows.
  block->moveTime = 0.1f;
  h.ClearRecords();

  sblock->MarkBubbleAttach(true);
  EXPECT_TRUE(block->isMoving());
  h.Frames(9);
  EXPECT_GT(block->activeArrowSpriteRenderer->color.a, 0.5f);  // lit while it slides
  // The wall's face is at x = 6: the slide covers 6 - 1.5 - 0.5 - the gap it keeps.
  float distance = 6 - block->raycastOffset - 1.5f;
  // SlideTime starts counting at its call, so the nine frames already run are added: 9 / 60 = 0.15
  // s.
  float t = SlideTime(h, block) + 9.0f / 60.0f;
  EXPECT_NEAR(t, block->moveTime * distance, 0.03f);
  EXPECT_NEAR(sblock->transform().position().x, 6 - block->stopDistance, 1e-4f);
  EXPECT_EQ(h.audio.CountEvent("ui_back"), 1u);
  h.Frames(20);
  EXPECT_NEAR(block->activeArrowSpriteRenderer->color.a, 0, 1e-4f);
  // The arrow has already turned round for the way back, while up itself flips at the next catch.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, block->arrow->transform().localRotation()), 180, 0.01f);
  EXPECT_NEAR(block->arrow->transform().localScale().x, 1, 1e-3f);  // the punch has settled

  // Its up is unchanged: the next catch finds the wall right ahead and goes back.
  EXPECT_NEAR(block->up().x, 1, 1e-5f);
  sblock->MarkBubbleAttach(true);
  EXPECT_GT(SlideTime(h, block), 0);
  // The left wall is in column 0, so its face is at x = 1 and the centre rests stopDistance to the
  // right of it.
  EXPECT_NEAR(sblock->transform().position().x, 1 + block->stopDistance, 1e-4f);
  EXPECT_NEAR(block->up().x, -1, 1e-5f);
}

TEST_F(MovingBlocks, ASlideOfThreeUnitsAtMoveTimeOneTenthTakesThreeTenths) {
  PlayHarness h({"#....#"});
  SBlock* sblock = AddBlock(h, BlockType::movingBlock, h.CellCentre(1, 0), -90);
  auto* block = sblock->GetComponent<MovingBlock>();
  // With these settings the ray starts at 1.5 + 0.5 = 2 and meets the wall of column 5 at x = 5, a
  // hit distance of 3. At 0.1 s per unit that makes 0.3 s, and the centre stops at 5 - 0.5 = 4.5.
  block->moveTime = 0.1f;
  block->raycastOffset = 0.5f;  // from its own face: the hit distance is the slide
  block->stopDistance = 0.5f;
  block->moveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  // The ray must not start inside the block's own collider for this: lift its own box off.
  sblock->GetComponent<engine::Collider2D>()->SetEnabled(false);
  sblock->MarkBubbleAttach(true);
  float t = SlideTime(h, block);
  EXPECT_NEAR(t, 0.3f, engine::Time::fixedDeltaTime + 1e-4f);
  EXPECT_NEAR(sblock->transform().position().x, 4.5f, 1e-4f);
}

TEST_F(MovingBlocks, CatchingItAgainWhileItSlidesStartsNoSecondSlide) {
  PlayHarness h({"#.......#"});
  SBlock* sblock = AddBlock(h, BlockType::movingBlock, h.CellCentre(1, 0), -90);
  auto* block = sblock->GetComponent<MovingBlock>();
  h.ClearRecords();
  sblock->MarkBubbleAttach(true);
  h.Frames(5);
  // Let go and caught again in mid-slide. A second slide would show as a second ui_back or another
  // end position, and the 30 frames after the stop leave time for one that was merely delayed.
  sblock->MarkBubbleAttach(false);
  sblock->MarkBubbleAttach(true);
  ASSERT_GT(SlideTime(h, block), 0);
  EXPECT_NEAR(sblock->transform().position().x, 8 - block->stopDistance, 1e-4f);
  h.Frames(30);
  EXPECT_EQ(h.audio.CountEvent("ui_back"), 1u);
  EXPECT_NEAR(sblock->transform().position().x, 8 - block->stopDistance, 1e-4f);
}

TEST_F(MovingBlocks, AnObstacleRightAheadSendsItTheOtherWayAtOnce) {
  PlayHarness h({"#.....#"});
  // Up points right, into the wall beside it.
  SBlock* sblock = AddBlock(h, BlockType::movingBlock, h.CellCentre(5, 0), -90);
  auto* block = sblock->GetComponent<MovingBlock>();
  sblock->MarkBubbleAttach(true);
  // Checked before a frame runs: the catch itself finds the wall and flips up.
  EXPECT_NEAR(block->up().x, -1, 1e-5f);
  ASSERT_GT(SlideTime(h, block), 0);
  EXPECT_NEAR(sblock->transform().position().x, 1 + block->stopDistance, 1e-4f);
}

TEST_F(MovingBlocks, WithNothingEitherWayItStays) {
  PlayHarness h({"......."});
  SBlock* sblock = AddBlock(h, BlockType::movingBlock, h.CellCentre(3, 0), -90);
  auto* block = sblock->GetComponent<MovingBlock>();
  h.ClearRecords();
  sblock->MarkBubbleAttach(true);
  // Half a second, enough for a slide to show. Neither direction has an obstacle to stop at, so
  // position, up and arrow light stay as they were.
  h.Frames(30);
  EXPECT_FALSE(block->isMoving());
  EXPECT_NEAR(sblock->transform().position().x, 3.5f, 1e-5f);
  EXPECT_NEAR(block->up().x, 1, 1e-5f);
  EXPECT_NEAR(block->activeArrowSpriteRenderer->color.a, 0, 1e-4f);
  EXPECT_EQ(h.audio.CountEvent("ui_back"), 0u);
}

TEST_F(MovingBlocks, TheResetPutsItBackWithItsFirstDirection) {
  PlayHarness h({"#.....#"});
  SBlock* sblock = AddBlock(h, BlockType::movingBlock, h.CellCentre(1, 0), -90);
  auto* block = sblock->GetComponent<MovingBlock>();
  sblock->MarkBubbleAttach(true);
  h.Frames(6);  // mid-slide
  // The reset must come while the block is sliding, or the checks below would prove nothing about
  // cancelling a slide.
  ASSERT_TRUE(block->isMoving());
  sblock->MarkReset();
  EXPECT_FALSE(block->isMoving());
  EXPECT_NEAR(sblock->transform().position().x, 1.5f, 1e-5f);
  EXPECT_NEAR(block->up().x, 1, 1e-5f);
  EXPECT_EQ(block->activeArrowSpriteRenderer->color, engine::Color::white().WithAlpha(0));
  EXPECT_EQ(block->arrow->transform().localRotation(), 0);
  h.Frames(30);
  EXPECT_NEAR(sblock->transform().position().x, 1.5f, 1e-5f);
}

TEST_F(MovingBlocks, TheBubbleStuckToItRidesAlong) {
  PlayHarness h({
      "#.....#",
      "#@....#",
      "#.....#",
      "#.....#",
  });
  // Directly below the bubble's cell, so a jump straight down lands on the block and a real catch
  // starts the slide.
  SBlock* sblock = AddBlock(h, BlockType::movingBlock, h.CellCentre(1, 2), -90);
  h.Spawn();
  h.bubble().Jump({0, -1});
  ASSERT_GT(h.RunUntil([&] { return sblock->GetComponent<MovingBlock>()->isMoving(); }, 120), 0);
  ASSERT_GT(h.RunUntil([&] { return !sblock->GetComponent<MovingBlock>()->isMoving(); }, 120), 0);
  EXPECT_NEAR(sblock->transform().position().x, 6 - 0.51f, 1e-3f);
  EXPECT_TRUE(h.bubble().isAttached());
  // The bubble began at x = 1.5; past 4.5 it has been carried along with the block, which rests at
  // 5.49.
  EXPECT_GT(h.bubble().position().x, 4.5f);
}

// A bubble riding a block is drawn where it holds on, frame after frame: on its attach point in the
// block's frame as the block has moved in that frame, never sunk into the block or left behind.
TEST_F(MovingBlocks, ARiderIsDrawnOnItsAttachPointWhileTheBlockSlidesOrTurns) {
  struct Case {
    const char* name;
    BlockType type;
    float rotation;  // the block's up: the moving block's first direction
  } cases[] = {
      {"a moving block going up", BlockType::movingBlock, 0},
      {"a moving block going sideways", BlockType::movingBlock, -90},
      {"a rotating block's half turn", BlockType::rotatingBlock, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a freshly reset engine, so the parts are registered again before the
    // harness builds its level.
    engine::Engine::Reset();
    RegisterHazardParts();
    PlayHarness h({
        "#########",
        "#.......#",
        "#.......#",
        "#.......#",
        "#.......#",
        "#.......#",
        "#..@....#",
        "#.......#",
        "#.......#",
        "#########",
    });
    SBlock* block = AddBlock(h, c.type, h.CellCentre(3, 8), c.rotation);
    ASSERT_NE(block, nullptr);
    h.Spawn();
    h.bubble().Jump({0, -1});
    ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 120), 0);
    ASSERT_EQ(&h.bubble().attachedToTransform()->gameObject(), &block->gameObject());
    float worst = 0, moved = 0;
    Vector2 start = Pos2(block->transform());
    float startAngle = block->transform().rotation();
    for (int i = 0; i < 60 && h.bubble().isAttached(); ++i) {
      h.Frame();
      // The frame may have ended the ride, and without one there is no attach transform to read.
      if (!h.bubble().isAttached()) break;
      engine::Transform& t = *h.bubble().attachedToTransform();
      // In the block's own frame the attach point stands still while the block slides or turns, so
      // the distance between it and the bubble's drawn position is the error itself.
      engine::Vector3 local = t.InverseTransformPoint(h.bubble().transform().position());
      worst = std::max(worst, (Vector2(local.x, local.y) - h.bubble().localPositionOnAttach()).magnitude());
      // Turning is put on the scale of sliding: 90 degrees count as 1, so a half turn gives 2, and
      // the 0.5 demanded below means half a unit or 45 degrees.
      moved = std::max({moved, (Pos2(t) - start).magnitude(),
                        std::fabs(engine::Mathf::DeltaAngle(startAngle, t.rotation())) / 90.0f});
    }
    // A block that stood still would keep the error small without testing the ride, so a minimum
    // of movement is required.
    EXPECT_GT(moved, 0.5f) << "the block hardly moved";
    EXPECT_LT(worst, 0.01f);
  }
}

// --- travelers ----------------------------------------------------------------------------------

class Travelers : public HazardTest {
 protected:
  // The deadly travel block with a traveler instead of a crawler, spawned through the section.
  void SetUp() override {
    HazardTest::SetUp();
    // The fixture changes its own copy, so the default dictionary keeps its crawler.
    _dictionary = BlockPrefabDictionary::Default();
    auto prefab = std::make_shared<Prefab>("PatrolSaw", BlockTemplates::Builder(BlockType::deadlyTravel));
    prefab->AddPart([](engine::GameObject& root) { HazardParts::DeadlyTravelPart(root, HazardParts::TravelKind::traveler); });
    _dictionary.blockPrefabs[static_cast<size_t>(BlockType::deadlyTravel)] = prefab;
  }
  Traveler* AddTraveler(PlayHarness& h, Vector2 at) {
    // The section spawns from whatever dictionary it points to. The changed one is lent for this
    // one block and the default put back; _dictionary is a fixture member and so outlives the
    // harness in the test body.
    h.section()->prefabDictionary = &_dictionary;
    SBlock* block = AddBlock(h, BlockType::deadlyTravel, at);
    h.section()->prefabDictionary = &BlockPrefabDictionary::Default();
    engine::GameObject* crawler = ChildOf(block, "Crawler");
    return crawler ? crawler->GetComponent<Traveler>() : nullptr;
  }
  BlockPrefabDictionary _dictionary;
};

TEST_F(Travelers, ATravelerPatrolsBetweenWallsAndSquashesAtEachTurn) {
  PlayHarness h({
      "#.....#",
      "SSS....",
      "S@S....",
      "SSS....",
  });
  Traveler* traveler = AddTraveler(h, h.CellCentre(3, 0));
  ASSERT_NE(traveler, nullptr);
  EXPECT_EQ(traveler->direction(), Vector2(1, 0));
  std::vector<Vector2> turns;
  engine::Subscription t(traveler->OnTurn, [&](Vector2 d) { turns.push_back(d); });
  auto* spots = traveler->GetComponentInChildren<TravelerSpots>();
  auto* face = traveler->GetComponentInChildren<TravelerFace>();
  ASSERT_NE(spots, nullptr);
  ASSERT_NE(face, nullptr);
  // A traveler stands still while the bubble is hidden, so no turn is recorded before this spawn.
  h.Spawn(h.Find('@'));
  ASSERT_GT(h.RunUntil([&] { return !turns.empty(); }, 240), 0);
  EXPECT_EQ(turns[0], Vector2(-1, 0));
  // Turned with its edge just short of the wall at x = 6.
  EXPECT_NEAR(Pos2(traveler->transform()).x, 6 - traveler->lookEndDistance, 0.05f);
  h.Frames(3);
  // Wider and flatter for a moment, then back.
  EXPECT_GT(spots->transform().localScale().x, 1);
  EXPECT_LT(spots->transform().localScale().y, 1);
  // For a horizontal direction the squash adds squishAmount to the width and takes the same from
  // the height: an amount of 0.2 would give 1.2 by 0.8.
  EXPECT_EQ(spots->SquishScale({-1, 0}), engine::Vector3(1 + spots->squishAmount, 1 - spots->squishAmount, 1));
  h.Frames(30);
  EXPECT_NEAR(spots->transform().localScale().x, 1, 1e-3f);
  // The face looks the new way.
  EXPECT_NEAR(face->transform().localPosition().x, -face->lookFactor, 1e-3f);
  ASSERT_GT(h.RunUntil([&] { return turns.size() > 1; }, 240), 0);
  EXPECT_EQ(turns[1], Vector2(1, 0));
  EXPECT_NEAR(Pos2(traveler->transform()).x, 1 + traveler->lookEndDistance, 0.05f);
}

TEST_F(Travelers, ATravelerFreezesWhileTheBubbleIsHiddenOrTimeStands) {
  PlayHarness h({
      "#.........#",
      "SSS........",
      "S@S........",
      "SSS........",
  });
  Traveler* traveler = AddTraveler(h, h.CellCentre(5, 0));
  h.Frames(30);
  Vector2 at = Pos2(traveler->transform());
  h.Frames(30);
  EXPECT_EQ(Pos2(traveler->transform()), at);  // hidden bubble
  h.Spawn(h.Find('@'));  // which resets the section: a 0.2 s glide home first
  h.Frames(30);
  // Thirty frames are 0.5 s; less the 0.2 s glide, 0.3 s of patrol remain.
  EXPECT_NEAR(Pos2(traveler->transform()).x, at.x + traveler->speed * 0.3f, 0.05f);
  at = Pos2(traveler->transform());
  h.shotTimeManager()->StartStopTime(true);
  h.Frames(30);
  EXPECT_EQ(Pos2(traveler->transform()), at);
  // The unscaled clock goes on through slow motion at full speed.
  h.shotTimeManager()->StartStopTime(false);
  traveler->timeScaleResponse = TimeScaleResponse::none;
  h.shotTimeManager()->SetTimeScale(ShotTimeManager::TimeScale::slow);
  h.Frame();
  at = Pos2(traveler->transform());
  h.Frames(30);
  // Half a second at full speed although time is slow. The absolute value is taken because the
  // traveler may be heading either way.
  EXPECT_NEAR(std::fabs(Pos2(traveler->transform()).x - at.x), traveler->speed * 0.5f, 0.05f);
}

TEST_F(Travelers, DeathSendsTheTravelerBackToItsStart) {
  PlayHarness h({
      "#.........#",
      "SSS........",
      "S@S........",
      "SSS........",
  });
  Traveler* traveler = AddTraveler(h, h.CellCentre(5, 0));
  int resets = 0;
  engine::Subscription r(traveler->OnReset, [&] { ++resets; });
  h.Spawn(h.Find('@'));
  // The spawn resets the section and with it the traveler, so the count restarts here and the
  // single reset below belongs to the death.
  resets = 0;
  h.Frames(40);
  ASSERT_GT(Pos2(traveler->transform()).x, 6);
  h.bubble().Kill();
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isHidden(); }, 30), 0);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(traveler->direction(), Vector2(1, 0));
  h.Frames(15);  // the 0.2 s glide home
  EXPECT_NEAR(Pos2(traveler->transform()).x, 5.5f, 1e-4f);
}
