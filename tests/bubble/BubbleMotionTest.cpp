#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bubble/Bubble.h"
#include "bubble/BubbleTemplate.h"
#include "bubble/RegisterTrajectory.h"
#include "bubble/ShotManager.h"
#include "bubble/ShotTemplate.h"
#include "bubble/Water.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/SBlock.h"
#include "support/EngineTest.h"
#include "support/PlayHarness.h"

using engine::Vector2;

namespace {

// Drops the bubble from where it hangs onto what lies below it and waits until it sticks.
bool Land(PlayHarness& h, Vector2 impulse = {0, -1}) {
  h.bubble().Jump(impulse);
  return h.RunUntil([&] { return h.bubble().isAttached(); }, 240) > 0;
}

bool IsWall(Vector2 n) { return std::fabs(n.y) < 0.5f; }

}  // namespace

class BubbleMotion : public EngineTest {};

// --- floors meeting walls ------------------------------------------------------------------------

TEST_F(BubbleMotion, RunningIntoAWallTurnsBackOnANormalFloorAndClimbsOnIce) {
  struct Case {
    const char* name;
    char floor;
    Vector2 landing;  // the throw that puts it on the floor, moving right
  } cases[] = {
      {"normal floor", '#', {0, -1}},
      {"ice", 'I', {3, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    std::string floor(7, c.floor);
    PlayHarness h({
        "........#",
        "........#",
        ".....@..#",
        "........#",
        "#" + floor + "#",
    });
    h.Spawn();
    ASSERT_TRUE(Land(h, c.landing));
    ASSERT_EQ(h.bubble().runDirection(), 1);
    SBlock* wall = h.BlockAt(8, 3)->GetComponent<SBlock>();
    int kisses = 0;
    engine::Subscription kiss(wall->OnBubbleKiss, [&] { ++kisses; });
    h.ClearRecords();

    if (c.floor == '#') {
      // Turns back at the wall without ever sticking to it.
      int f = h.RunUntil([&] { return h.bubble().runDirection() == -1; }, 240);
      ASSERT_GT(f, 0);
      EXPECT_EQ(h.audio.CountEvent("bub_hit_object"), 1u);
      EXPECT_EQ(kisses, 1);
      EXPECT_EQ(h.CountEvent("OnHitWall"), 0);
      EXPECT_FALSE(IsWall(h.bubble().attachNormal()));
      float x = h.bubble().position().x;
      EXPECT_NEAR(x, 8 - BubbleTemplate::RADIUS, 0.1f);  // it stopped just short of the face
      h.Frames(30);
      EXPECT_LT(h.bubble().position().x, x - 0.5f);
      EXPECT_FALSE(IsWall(h.bubble().attachNormal()));
    } else {
      // Keeps its landing speed and runs up the wall with it.
      int f = h.RunUntil([&] { return IsWall(h.bubble().attachNormal()); }, 240);
      ASSERT_GT(f, 0);
      EXPECT_EQ(kisses, 0);
      EXPECT_NEAR(h.bubble().currentSlideSpeed(), 3, 0.01f);
      float y = h.bubble().position().y;
      h.Frames(5);
      EXPECT_GT(h.bubble().position().y, y + 0.1f);
      EXPECT_TRUE(h.bubble().isAttached());
    }
  }
}

TEST_F(BubbleMotion, RunningOffAFloorEdgeDropsAndGrabsTheSideFace) {
  PlayHarness h({
      "..........",
      "..@.......",
      "####......",
      "####......",
      "####......",
      "####......",
      "##########",
  });
  h.Spawn();
  ASSERT_TRUE(Land(h));
  h.ClearRecords();
  ASSERT_GT(h.RunUntil([&] { return h.CountEvent("OnFall") > 0; }, 240), 0);
  // Dropped from rest at the edge (one physics step of gravity at most)...
  EXPECT_LE(std::fabs(h.bubble().rb()->velocity().y), 9.81f * 0.02f + 1e-3f);
  EXPECT_EQ(h.audio.CountEvent("bub_slide_fall_off"), 1u);
  // ...and took hold of the side face of the block it left.
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 30), 0);
  EXPECT_EQ(&h.bubble().attachedToTransform()->gameObject(), h.BlockAt(3, 2));
  EXPECT_GT(h.bubble().attachNormal().x, 0.9f);
  EXPECT_EQ(h.bubble().roundedAttachNormal(), (BubbleAxis{1, 0}));
  EXPECT_EQ(h.CountEvent("OnHitWall"), 1);
  // It continues down that face, keeping its distance.
  float x = h.bubble().position().x;
  EXPECT_NEAR(x, 4 + BubbleTemplate::RADIUS + Bubble::ATTACH_GAP, 0.03f);
  float y = h.bubble().position().y;
  h.Frames(60);
  EXPECT_TRUE(h.bubble().isAttached());
  EXPECT_LT(h.bubble().position().y, y - 0.3f);
  EXPECT_NEAR(h.bubble().position().x, x, 1e-3f);
}

TEST_F(BubbleMotion, AFreeBubbleOffCourseGrabsAWallBehindItUnlessItIsSuperBouncy) {
  struct Case {
    char wall;
    bool grabs;
  } cases[] = {{'#', true}, {'B', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wall);
    engine::Engine::Reset();
    std::string w(1, c.wall);
    PlayHarness h({
        w + "......",
        w + "......",
        w + "#.....",
        w + "......",
    });
    // It lands on the ledge beside the wall, and the ledge goes: it drops off course, not in a
    // jump, with run direction +1, so the probe looks left.
    h.Spawn({1.8f, 2.5f});
    ASSERT_TRUE(Land(h));
    h.ClearRecords();
    h.BlockAt(1, 2)->SetActive(false);
    ASSERT_GT(h.RunUntil([&] { return !h.bubble().isAttached(); }, 5), 0);
    ASSERT_TRUE(h.bubble().isOffCourse());
    ASSERT_FALSE(h.bubble().isJumping());
    ASSERT_EQ(h.bubble().runDirection(), 1);
    h.Frame();
    EXPECT_EQ(h.bubble().isAttached(), c.grabs);
    if (c.grabs) {
      EXPECT_NEAR(h.bubble().position().x, 1 + BubbleTemplate::RADIUS + Bubble::ATTACH_GAP, 1e-4f);
      EXPECT_EQ(h.CountEvent("OnHitWall"), 1);
      EXPECT_EQ(&h.bubble().attachedToTransform()->gameObject(), h.BlockAt(0, 1));
    }
  }
}

TEST_F(BubbleMotion, AFloorEndingUnderTheBubbleDropsItOrThrowsItOffTheEdge) {
  struct Case {
    const char* name;
    char floor;
    float landingSpeed;
    bool fliesOff;
    float expectedVx, expectedVy;  // right after leaving the floor
  } cases[] = {
      // Ice keeps the landing speed; far from runSpeed it leaves the edge flying.
      {"fast on ice", 'I', 5, true, 5, 0},
      // Close to runSpeed on ice it drops, sliding down at runSpeed.
      {"runSpeed on ice", 'I', 2.2f, false, 0, -BubbleTemplate::RUN_SPEED},
      // A normal floor slows a fast landing to runSpeed: it drops from rest.
      {"fast on a normal floor", '#', 5, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    std::string top(6, c.floor);
    PlayHarness h({
        "................",
        "..@.............",
        "................",
        top + "..........",
        "................",
        "................",
        "################",
    });
    h.Spawn(h.Find('@') + Vector2(-1.5f, -0.8f));
    ASSERT_TRUE(Land(h, {c.landingSpeed, -0.5f}));
    h.ClearRecords();
    ASSERT_GT(h.RunUntil([&] { return !h.bubble().isAttached(); }, 300), 0);
    EXPECT_EQ(h.CountEvent("OnFall"), c.fliesOff ? 0 : 1);
    EXPECT_TRUE(h.bubble().isOffCourse());
    Vector2 v = h.bubble().rb()->velocity();
    EXPECT_NEAR(v.x, c.expectedVx, 0.05f);
    EXPECT_NEAR(v.y, c.expectedVy, 0.25f);  // one step of gravity at most
    if (c.fliesOff) {
      // Leaving at 5 units/s it clears a good stretch before it comes down.
      ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 300), 0);
      EXPECT_GT(h.bubble().position().x, 8.0f);
    }
  }
}

TEST_F(BubbleMotion, AWallSlideTransfersAtAnInsideCornerAndRunsAwayFromTheWall) {
  struct Case {
    const char* name;
    float slideSpeed;
    float expectedNormalY;  // floor below or ceiling above
  } cases[] = {{"sliding down onto the floor", -0.6f, 1}, {"creeping up under the ceiling", 0.6f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    PlayHarness h({
        "#######",
        "#......",
        "#......",
        "#......",
        "#######",
    });
    h.bubble().slideSpeed = c.slideSpeed;
    h.Spawn({1.8f, 2.5f});
    ASSERT_TRUE(Land(h, {-3, 0}));
    ASSERT_TRUE(IsWall(h.bubble().attachNormal()));
    h.ClearRecords();
    ASSERT_GT(h.RunUntil([&] { return h.CountEvent("OnCorner") > 0; }, 600), 0);
    EXPECT_NEAR(h.bubble().attachNormal().y, c.expectedNormalY, 1e-4f);
    EXPECT_EQ(h.bubble().runDirection(), 1);
    EXPECT_GE(h.CountEvent("OnAttach"), 1);
    float x = h.bubble().position().x;
    h.Frames(30);
    EXPECT_TRUE(h.bubble().isAttached());
    EXPECT_GT(h.bubble().position().x, x + 0.3f);
  }
}

TEST_F(BubbleMotion, AFastSlideDownAnIceWallTurnsOntoTheFloorWithoutHittingIt) {
  PlayHarness h({
      "I.........",
      "I.........",
      "I.........",
      "I.........",
      "I.........",
      "I.........",
      "##########",
  });
  h.Spawn({1.8f, 5.5f});
  h.bubble().Jump({-3, 0});
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 60), 0);
  ASSERT_TRUE(h.bubble().isSlippery() || IsWall(h.bubble().attachNormal()));
  h.ClearRecords();
  float lowest = h.bubble().position().y;
  engine::Subscription track(Bubble::OnAfterMove, [&] { lowest = std::min(lowest, h.bubble().position().y); });
  ASSERT_GT(h.RunUntil([&] { return h.CountEvent("OnCorner") > 0; }, 300), 0);
  float speedAtCorner = h.bubble().currentRunSpeed();
  h.Frames(10);
  // Ice carries the fall's speed into the run; the floor was never run into.
  EXPECT_GT(speedAtCorner, 5);
  EXPECT_EQ(h.CountEvent("OnHitWall"), 0);
  EXPECT_EQ(h.audio.CountEvent("bub_hit_object"), 0u);
  EXPECT_GE(lowest, 1 + BubbleTemplate::RADIUS);
  EXPECT_NEAR(h.bubble().attachNormal().y, 1, 1e-4f);
}

// --- contacts ------------------------------------------------------------------------------------

namespace {
// Counts the contacts the bubble's object is told about.
class ContactCounter : public engine::Component {
 public:
  std::vector<int> frames;
  int* frame = nullptr;
  void OnCollisionEnter2D(const engine::Collision2D&) override { frames.push_back(*frame); }
};
}  // namespace

TEST_F(BubbleMotion, TwoContactsInOneFrameStickOnlyOnce) {
  PlayHarness h({
      "#....",
      "#....",
      "#....",
      "#####",
  });
  auto* counter = h.bubble().gameObject().AddComponent<ContactCounter>();
  int frame = 0;
  counter->frame = &frame;
  // Straight down the diagonal into the inside corner (no gravity for this flight): wall and floor
  // are touched in the same step.
  h.Spawn({3.0f, 3.0f});
  h.bubble().Pickup(0);
  h.bubble().Jump({-2, -2});
  int f = h.RunUntil([&] {
    frame = h.frame() + 1;
    return h.bubble().isAttached();
  }, 120);
  ASSERT_GT(f, 0);
  ASSERT_EQ(counter->frames.size(), 2u);
  EXPECT_EQ(counter->frames[0], counter->frames[1]);
  EXPECT_EQ(h.CountEvent("OnHitWall"), 1);
  EXPECT_EQ(h.audio.CountEvent("bub_hit_object"), 1u);
}

TEST_F(BubbleMotion, TheSurfaceJustLeftCannotCatchTheBubbleAtOnceUnlessItIsRejumpable) {
  struct Case {
    const char* name;
    Vector2 impulse;
    bool rejumpable;
    bool sticksAgain;
  } cases[] = {
      {"pushed straight back into the floor", {0, -4}, false, false},
      {"the same into a re-jumpable floor", {0, -4}, true, true},
      {"a hop that lands later", {0, 2}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    PlayHarness h({
        ".......",
        "...@...",
        "#######",
    });
    if (c.rejumpable)
      for (int col = 0; col < 7; ++col) h.BlockAt(col, 2)->AddComponent<RegisterTrajectory>()->isRejumpable = true;
    h.Spawn();
    ASSERT_TRUE(Land(h));
    h.Frames(2);
    h.ClearRecords();
    h.bubble().Jump(c.impulse);
    h.Frames(60);
    EXPECT_EQ(h.bubble().isAttached(), c.sticksAgain);
    EXPECT_EQ(h.CountEvent("OnHitWall"), c.sticksAgain ? 1 : 0);
  }
}

// --- water ---------------------------------------------------------------------------------------

TEST_F(BubbleMotion, TouchingWaterWithTheEdgeGivesTheJumpsBackWithoutEnteringIt) {
  struct Case {
    float gap;  // from the water's face to the bubble's centre
    bool touches;
  } cases[] = {{0.2f, true}, {0.4f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    engine::Engine::Reset();
    PlayHarness h({
        ".......",
        "...~~..",
        "...~~..",
        ".......",
    });
    // Dropping past the water's left face at x = 3, just left of it.
    h.Spawn({3 - c.gap, 3.7f});
    h.bubble().Jump({0, -0.01f});
    h.shotManager()->normalJumps = 0;
    ASSERT_GT(h.RunUntil([&] { return h.bubble().position().y < 2; }, 120), 0);
    EXPECT_EQ(h.shotManager()->normalJumps, c.touches ? ShotTemplate::TOTAL_NORMAL_JUMPS : 0);
    EXPECT_EQ(h.bubble().isInWater(), nullptr);
    EXPECT_EQ(h.audio.CountEvent("bub_water_in"), 0u);
  }
}

TEST_F(BubbleMotion, LeavingWaterRestoresTheNormalGravityAfterALowGravityPickup) {
  PlayHarness h({
      "........",
      "........",
      "...@....",
      "........",
      "..~~~~..",
      "..~~~~..",
      "........",
  });
  h.Spawn();
  h.bubble().Pickup(0.3f);
  h.bubble().Jump({0, -2});
  EXPECT_FLOAT_EQ(h.bubble().rb()->gravityScale(), 0.3f);
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isInWater() != nullptr; }, 120), 0);
  EXPECT_EQ(h.audio.CountEvent("bub_water_in"), 1u);
  EXPECT_FLOAT_EQ(h.bubble().currentGravityScale(), 0);
  EXPECT_FLOAT_EQ(h.bubble().rb()->gravityScale(), 0);
  EXPECT_FLOAT_EQ(h.bubble().rb()->drag(), Bubble::WATER_DRAG);
  h.Frames(30);
  h.ClearRecords();

  h.bubble().Jump({0, 12});
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isInWater() == nullptr; }, 120), 0);
  EXPECT_EQ(h.audio.CountEvent("bub_water_out"), 1u);
  EXPECT_FLOAT_EQ(h.bubble().currentGravityScale(), BubbleTemplate::GRAVITY_SCALE);
  EXPECT_FLOAT_EQ(h.bubble().rb()->gravityScale(), BubbleTemplate::GRAVITY_SCALE);
  EXPECT_FLOAT_EQ(h.bubble().rb()->drag(), 0);
  EXPECT_TRUE(h.bubble().isOffCourse());
  bool stateFalse = false;
  for (const engine::AudioCall& call : h.audio.calls())
    if (call.kind == engine::AudioCall::Kind::state && call.name == "state_inwater") stateFalse = call.value == "false";
  EXPECT_TRUE(stateFalse);
}

// --- blocks with bodies --------------------------------------------------------------------------

TEST_F(BubbleMotion, ALaunchPushesABlockWithItsOwnBodyTheOtherWay) {
  PlayHarness h({
      "........",
      "...@....",
      "........",
      "........",
  });
  // A free-floating block with a body of its own, below the bubble.
  auto* block = engine::GameObject::Create("Floating Block");
  block->SetLayer(engine::LayerMask::NameToLayer("Ground"));
  block->SetTag("Ground");
  block->transform().SetPosition({3.5f, 0.5f, 0});
  auto* body = block->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::dynamicBody);
  body->SetGravityScale(0);
  body->SetMass(4);
  body->SetFreezeRotation(true);
  block->AddComponent<engine::BoxCollider2D>(Vector2{1, 1});
  block->AddComponent<SBlock>();
  h.Frame();

  h.Spawn();
  ASSERT_TRUE(Land(h, {0, -0.5f}));
  h.Frames(5);
  Vector2 before = body->velocity();
  Vector2 impulse{4, 8};
  h.bubble().Jump(impulse);
  Vector2 after = body->velocity();
  EXPECT_NEAR(after.x - before.x, -impulse.x / 4, 1e-3f);
  EXPECT_NEAR(after.y - before.y, -impulse.y / 4, 1e-3f);
}
