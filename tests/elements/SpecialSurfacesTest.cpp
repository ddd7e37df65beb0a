/*
 * Builds small levels from text rows or single added blocks, runs them at 60 frames a second and
 * checks how special blocks act on particles, rotation, scale and the bubble. The usual path is to
 * build a PlayHarness, fetch a block's component, change its settings before any frame runs, step
 * the frames and read the result. Particle tests read systems shared through the instance of
 * WaterParticles or BounceParticles, so they clear them before counting. Tests that loop over
 * cases reset the engine before building the next harness, so the cases do not share a world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HazardTestSupport.h"
#include "bubble/Bubble.h"
#include "bubble/ShotTimeManager.h"
#include "bubble/Water.h"
#include "effects/BounceParticles.h"
#include "effects/WaterParticles.h"
#include "elements/BunnyBouncer.h"
#include "elements/OneWayGround.h"
#include "elements/RotatingBlock.h"
#include "elements/Rotator.h"
#include "elements/SpawnBouncyParticles.h"
#include "elements/WaterStream.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "level/BlockLayers.h"
#include "level/IsEdgeBlock.h"

using engine::Vector2;

class SpecialSurfaces : public HazardTest {};

// --- water stream --------------------------------------------------------------------------------

TEST_F(SpecialSurfaces, OnlyACurrentOfAtLeastOneEitherWayStreams) {
  // The values sit on both sides of the limit of 1: 0.99 and -0.99 must give nothing, while
  // exactly 1 and -1 already stream. The sign chooses the direction, not whether there is a
  // stream.
  struct Case {
    float current;
    bool streams;
  } cases[] = {{0, false}, {0.5f, false}, {-0.99f, false}, {0.99f, false}, {1, true}, {-1, true}, {4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    engine::Engine::Reset();
    PlayHarness h({
        ".....",
        "..^..",
        ".....",
    });
    auto* water = h.BlockAt(2, 1)->GetComponent<Water>();
    ASSERT_NE(water, nullptr);
    ASSERT_NE(h.BlockAt(2, 1)->GetComponent<WaterStream>(), nullptr);
    // Set after the level is built but before a frame has run, so the current must be picked up
    // while running, not just at creation.
    water->current = c.current;
    engine::ParticleSystem* stream = WaterParticles::instance->particleSystem();
    // The particle system is shared, so it starts empty here; otherwise a leftover particle would
    // pass for this case's stream.
    stream->Clear();
    // 1.5 s: several periods of the stream.
    int frame = h.RunUntil([&] { return stream->particleCount() > 0; }, 90);
    // A positive frame count means the condition came true within the limit. The cases that must
    // not stream use up all 90 frames and end here, as there is no particle to look at.
    EXPECT_EQ(frame > 0, c.streams);
    if (!c.streams) continue;
    // A particle starts a unit upstream and runs with the flow, in a narrow jet.
    Vector2 flow = c.current > 0 ? Vector2{0, 1} : Vector2{0, -1};
    // The run stopped on the first frame with a particle, so this one has hardly moved and its
    // position still shows where it started.
    const auto& p = stream->particles().back();
    Vector2 dir = p.velocity.normalized();
    // The dot product of two unit vectors is the cosine of the angle between them, so being
    // greater than the cosine of STREAM_ARC means lying within that angle of the flow.
    EXPECT_GT(Vector2::Dot(dir, flow), std::cos(WaterStream::STREAM_ARC * engine::DEG2RAD)) << dir.x << "," << dir.y;
    // The water cell at column 2, row 1 has its centre at (2.5, 1.5). A current of 4 flows up, so
    // the start is (2.5, 0.5); a current of -1 flows down and starts at (2.5, 2.5).
    Vector2 start = Vector2{2.5f, 1.5f} - flow;
    EXPECT_LT(Vector2::Distance(p.position, start), 0.1f);
  }
}

// --- super-bouncy sparkles ------------------------------------------------------------------------

TEST_F(SpecialSurfaces, SparklesLeaveOnlyTheOpenSidesOfASuperBouncyBlock) {
  // Row 0 is the top of the level and y points up. In the second case the blocks above, left and
  // right of the centre leave just the side below open, which is {0, -1}.
  struct Case {
    std::vector<std::string> rows;
    std::vector<Vector2> sides;
  } cases[] = {
      {{".....", ".....", "..B..", ".....", "....."}, {{0, 1}, {1, 0}, {0, -1}, {-1, 0}}},
      {{".....", "..#..", ".#B#.", ".....", "....."}, {{0, -1}}},
      {{".....", "..B..", ".#B#.", ".....", "....."}, {{0, -1}}},  // a bouncy neighbour closes a side too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sides.size());
    engine::Engine::Reset();
    PlayHarness h(c.rows);
    engine::GameObject* block = h.BlockAt(2, 2);
    auto* sparkles = block->GetComponent<SpawnBouncyParticles>();
    ASSERT_NE(sparkles, nullptr);
    // The block must count as an edge block even with a single open side, or the later wait for
    // sparkles would have nothing to find.
    ASSERT_TRUE(sparkles->isEdgeBlock);
    // Only the block under test sparkles.
    for (int row = 0; row < h.rows(); ++row)
      for (int col = 0; col < h.columns(); ++col)
        if (engine::GameObject* other = h.BlockAt(col, row); other && other != block)
          if (auto* s = other->GetComponent<SpawnBouncyParticles>()) s->SetEnabled(false);
    // Sparkles from different blocks land in this one system, which is why the neighbours were
    // switched off first: the bouncy block above in the third case would add to the count.
    engine::ParticleSystem* system = BounceParticles::instance->particleSystem();
    system->Clear();
    ASSERT_GT(h.RunUntil([&] { return system->particleCount() > 0; }, 120), 0);
    // A burst holds one particle per open side: four for the free-standing block, one for the
    // enclosed ones.
    ASSERT_EQ(system->particleCount(), static_cast<int>(c.sides.size()));
    std::vector<Vector2> seen;
    for (const auto& p : system->particles()) {
      Vector2 dir = p.velocity.normalized();
      bool matched = false;
      // A sparkle matches a side when it lies within half of SPARKLE_ARC to either side of it. The
      // 1e-4 lets a direction right on the border pass despite rounding.
      for (Vector2 side : c.sides)
        if (Vector2::Dot(dir, side) > std::cos(SpawnBouncyParticles::SPARKLE_ARC * 0.5f * engine::DEG2RAD) - 1e-4f)
          matched = true;
      EXPECT_TRUE(matched) << dir.x << "," << dir.y;
      EXPECT_EQ(p.color.r, sparkles->particleColor.r);
    }
    // One burst per period.
    system->Clear();
    // The wait before this ended on a burst, so the count of frames from here to the next burst is
    // one full period. Two frames of slack cover the rounding to whole frames.
    int frames = h.RunUntil([&] { return system->particleCount() > 0; }, 120);
    EXPECT_NEAR(frames / 60.0f, sparkles->particleFreq, 2.0f / 60.0f);
    EXPECT_EQ(system->particleCount(), static_cast<int>(c.sides.size()));
    // Switching the sparkles off clears what is still flying.
    sparkles->SetEnabled(false);
    EXPECT_EQ(system->particleCount(), 0);
  }
}

// --- rotating block -------------------------------------------------------------------------------

TEST_F(SpecialSurfaces, TwoQuickCatchesTurnTheRotatingBlockOnce) {
  PlayHarness h({
      ".....",
      ".....",
      ".....",
  });
  // The block is added by type at a cell's centre, into a level whose rows are empty.
  SBlock* block = AddBlock(h, BlockType::rotatingBlock, h.CellCentre(2, 1));
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->GetComponent<RotatingBlock>(), nullptr);
  // Reporting a catch is what starts the half turn; no bubble is needed for it.
  block->MarkBubbleAttach(true);
  h.Frames(6);  // 0.1 s into the turn
  EXPECT_GT(block->transform().rotation(), 1);
  // Both calls fall inside the running turn. If this catch started or queued another half turn,
  // the block would end at 0 instead of 180 degrees.
  block->MarkBubbleAttach(true);
  block->MarkBubbleAttach(false);
  // With the 6 frames before, 36 frames or 0.6 s have passed, twice the length of a turn, so the
  // angle read next is a resting one.
  h.Frames(30);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, block->transform().rotation()), 180, 0.01f);
  // A turn takes 0.3 s; a catch after it turns again, the same way round.
  block->MarkBubbleAttach(true);
  // 9 frames are 0.15 s, halfway through the turn. A positive difference from 180 shows that the
  // block goes on in the same direction rather than turning back.
  h.Frames(9);
  float mid = block->transform().rotation();
  EXPECT_GT(engine::Mathf::DeltaAngle(180, mid), 0);
  h.Frames(20);
  // Two half turns make 360 degrees. DeltaAngle compares the angles modulo a full circle, so 360
  // and 0 are equal here.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, block->transform().rotation()), 0, 0.01f);
  // Letting go and the section's reset leave it as it is.
  block->MarkBubbleAttach(false);
  block->MarkReset();
  h.Frames(30);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, block->transform().rotation()), 0, 0.01f);
}

TEST_F(SpecialSurfaces, TheBubbleTurnsWithTheRotatingBlockItStuckTo) {
  PlayHarness h({
      ".....",
      "..@..",
      ".....",
      ".....",
      ".....",
  });
  // The block goes two cells below the start marked '@', so a jump straight down lands the bubble
  // on its top.
  SBlock* block = AddBlock(h, BlockType::rotatingBlock, h.CellCentre(2, 3));
  h.Spawn();
  h.bubble().Jump({0, -2});
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 120), 0);
  // This fixes the starting side; without it the later check for being below would not prove that
  // the bubble was carried round.
  EXPECT_GT(h.bubble().position().y, block->transform().position().y);
  // It rides the turn: a quarter of the way round it is on the block's left side.
  bool sawLeft = false;
  for (int i = 0; i < 30; ++i) {
    h.Frame();
    // A positive angle turns counter-clockwise, so near 90 degrees what was on top is on the left.
    // The 30 frames, 0.5 s, cover the whole turn of 0.3 s.
    float r = block->transform().rotation();
    if (r > 80 && r < 100 && h.bubble().isAttached())
      sawLeft = h.bubble().position().x < block->transform().position().x - 0.5f;
  }
  EXPECT_TRUE(sawLeft);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, block->transform().rotation()), 180, 0.01f);
  // It was on top; the half turn took it round to below (from where it may drop).
  EXPECT_LT(h.bubble().position().y, block->transform().position().y);
}

// --- spinners ---------------------------------------------------------------------------------------

TEST_F(SpecialSurfaces, ASpinnerFollowsItsClock) {
  // A spinner with the regular response follows the shot's time scale, so slow and stop reduce its
  // turning. With the response none it ignores the scale and keeps its full rate in slow time.
  struct Case {
    TimeScaleResponse response;
    ShotTimeManager::TimeScale mode;
    float share;  // of the full turn rate per real second
  } cases[] = {
      {TimeScaleResponse::regular, ShotTimeManager::TimeScale::regular, 1},
      {TimeScaleResponse::regular, ShotTimeManager::TimeScale::slow, ShotTimeManager::SLOW_TIME_SCALE},
      {TimeScaleResponse::regular, ShotTimeManager::TimeScale::stop, 0},
      {TimeScaleResponse::none, ShotTimeManager::TimeScale::slow, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    engine::Engine::Reset();
    PlayHarness h({"....."});
    SBlock* pinwheel = AddBlock(h, BlockType::pinwheel, h.CellCentre(2, 0));
    // The rotation sits on the child named Blades, so that transform is measured and not the
    // block's own.
    engine::GameObject* blades = ChildOf(pinwheel, "Blades");
    ASSERT_NE(blades, nullptr);
    auto* spin = blades->GetComponent<Rotator>();
    ASSERT_NE(spin, nullptr);
    spin->angularVelocity = 30;
    spin->timeScaleResponse = c.response;
    h.shotTimeManager()->SetTimeScale(c.mode);
    float before = blades->transform().rotation();
    // 60 frames are one real second, so 30 degrees per second gives 30 times the share: 30 at full
    // rate, 0 when stopped.
    h.Frames(60);
    EXPECT_NEAR(blades->transform().rotation() - before, 30 * c.share, 0.01f);
  }
}

TEST_F(SpecialSurfaces, TheSuperBouncySpringBreathesAndOneWayGroundIsMarked) {
  PlayHarness h({"B.="});
  // Find may return null, so its result is dereferenced only after a check, and a missing child
  // fails the assertion below instead of crashing.
  engine::GameObject* spring = h.BlockAt(0, 0)->transform().Find("Spring") ? &h.BlockAt(0, 0)->transform().Find("Spring")->gameObject() : nullptr;
  ASSERT_NE(spring, nullptr);
  ASSERT_NE(spring->GetComponent<BunnyBouncer>(), nullptr);
  // Over a loop of 0.6 s it squashes fully and springs back, again and again.
  for (int loop = 0; loop < 2; ++loop) {
    // Both start outside the range of scales expected here, so the first frame's reading replaces
    // them.
    float lowest = 2, highest = 0;
    // 36 frames at 60 a second are exactly one loop of 0.6 s, so each pass of the outer loop sees
    // both extremes.
    for (int i = 0; i < 36; ++i) {
      h.Frame();
      lowest = std::min(lowest, spring->transform().localScale().x);
      highest = std::max(highest, spring->transform().localScale().x);
    }
    EXPECT_NEAR(lowest, BunnyBouncer::SQUASH_SCALE.x, 0.01f);
    EXPECT_NEAR(highest, 1, 0.01f);
  }
  EXPECT_EQ(spring->GetComponent<BunnyBouncer>()->sequence().Loops(), -1);

  engine::GameObject* plank = h.BlockAt(2, 0);
  EXPECT_NE(plank->GetComponent<OneWayGround>(), nullptr);
  EXPECT_EQ(plank->tag(), BlockLayers::ONE_WAY_TAG);
}
