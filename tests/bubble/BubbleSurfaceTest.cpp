#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bubble/Bouncy.h"
#include "bubble/Bubble.h"
#include "bubble/BubbleTemplate.h"
#include "bubble/ShotManager.h"
#include "bubble/ShotTemplate.h"
#include "bubble/ShotTimeManager.h"
#include "bubble/SuperBounce.h"
#include "bubble/SurfaceParts.h"
#include "bubble/Trajectory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineTest.h"
#include "support/PlayHarness.h"

using engine::Vector2;

class BubbleSurface : public EngineTest {};

TEST_F(BubbleSurface, ASuperBouncyFloorReflectsTheFallAndRefillsTheJumps) {
  PlayHarness h({
      "........",
      "...@....",
      "........",
      "........",
      "BBBBBBBB",
  });
  auto* bounce = h.BlockAt(3, 4)->GetComponent<SuperBounce>();
  ASSERT_NE(bounce, nullptr);
  int triggers = 0;
  engine::Subscription t(bounce->OnTrigger, [&] { ++triggers; });
  std::vector<BubbleAxis> normals;
  engine::Subscription b(Bubble::OnBounce, [&](BubbleAxis n) { normals.push_back(n); });
  h.Spawn();
  h.bubble().Jump({1, -3});
  h.shotManager()->normalJumps = 0;
  ASSERT_GT(h.RunUntil([&] { return !normals.empty(); }, 120), 0);
  EXPECT_EQ(normals[0], (BubbleAxis{0, 1}));
  EXPECT_EQ(h.bubble().roundedBounceNormal(), (BubbleAxis{0, 1}));
  // The velocity from before the contact, mirrored up; the bubble a radius above the contact.
  Vector2 before = h.bubble().velocityBeforeCollision();
  Vector2 v = h.bubble().rb()->velocity();
  EXPECT_FLOAT_EQ(v.x, before.x);
  EXPECT_FLOAT_EQ(v.y, -before.y);
  EXPECT_GT(v.y, 0);
  EXPECT_NEAR(h.bubble().position().y, 1 + BubbleTemplate::RADIUS, 0.02f);
  EXPECT_FALSE(h.bubble().isAttached());
  EXPECT_TRUE(h.bubble().isOffCourse());
  EXPECT_EQ(triggers, 1);
  EXPECT_TRUE(bounce->highlightRenderer && bounce->highlightRenderer->enabled());
  EXPECT_EQ(h.CountEvent("OnHitWall"), 0);
  EXPECT_EQ(h.audio.CountEvent("bub_hit_object"), 1u);
  EXPECT_EQ(h.shotManager()->normalJumps, ShotTemplate::TOTAL_NORMAL_JUMPS);
  h.Frames(30);
  EXPECT_GT(h.bubble().position().y, 1.5f);  // on its way back up
}

TEST_F(BubbleSurface, ABouncyFaceIsLeftToItsOwnReboundAndNeverCaughtOn) {
  struct Case {
    Vector2 direction;
    bool bounces;
  } cases[] = {{{0, 1}, true}, {{0, -1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction.y);
    engine::Engine::Reset();
    PlayHarness h({
        "........",
        "...@....",
        "........",
        "########",
    });
    int bouncies = 0;
    std::vector<engine::Subscription> subs;
    for (int col = 0; col < 8; ++col) {
      auto* face = h.BlockAt(col, 3)->AddComponent<Bouncy>();
      face->direction = c.direction;
      subs.emplace_back(face->OnBouncy, [&] { ++bouncies; });
    }
    h.Spawn();
    h.bubble().Jump({0, -3});
    h.Frames(40);
    EXPECT_EQ(bouncies > 0, c.bounces);
    EXPECT_EQ(h.bubble().isAttached(), !c.bounces);
  }
}

TEST_F(BubbleSurface, AStickyPadCatchesTheBubbleAndSetsItsGravity) {
  PlayHarness h({
      "........",
      ".@...P..",
      "........",
      "########",
  });
  h.Spawn();
  h.bubble().Pickup(0);
  h.bubble().Jump({4, 0});
  ASSERT_GT(h.RunUntil([&] { return h.CountEvent("OnStickSpecial") > 0; }, 120), 0);
  Vector2 pad = h.Find('P');
  EXPECT_FLOAT_EQ(h.bubble().position().x, pad.x);
  EXPECT_FLOAT_EQ(h.bubble().position().y, pad.y);
  EXPECT_FLOAT_EQ(h.bubble().currentGravityScale(), SurfaceParts::STICKY_SPECIAL_GRAVITY);
  EXPECT_FLOAT_EQ(h.bubble().rb()->velocity().magnitude(), 0);
  h.Frames(20);
  EXPECT_NEAR(h.bubble().position().x, pad.x, 1e-3f);  // held there
  // The next flight uses the pad's gravity.
  h.bubble().Jump({0, 3});
  EXPECT_FLOAT_EQ(h.bubble().rb()->gravityScale(), SurfaceParts::STICKY_SPECIAL_GRAVITY);
}

// A pad that catches a bubble still flying on its previewed course holds it at its centre: the
// catch ends the course, wherever on the arc (rising, at its top, falling) the pad took it.
TEST_F(BubbleSurface, AStickyPadHoldsABubbleCaughtOnCourseAtItsCentre) {
  struct Case {
    const char* name;
    Vector2 through;  // the arc passes this far from the pad's centre (so it catches at the edge)
    float vx;         // horizontal launch speed: decides where on its arc the bubble meets the pad
  } cases[] = {
      {"rising, over the centre", {0, 0.45f}, 6},
      {"at the top of the arc, under it", {0, -0.45f}, 3.84f},
      {"falling, before it", {-0.35f, 0.3f}, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    PlayHarness h({
        "..........",
        "..........",
        "..........",
        "....P.....",
        "..........",
        "..........",
        ".@........",
        "##########",
    });
    h.Spawn();
    h.Frame();
    Vector2 pad = h.Find('P');
    Vector2 d = pad + c.through - h.bubble().position();
    float t = d.x / c.vx;
    Vector2 impulse{c.vx, (d.y - 0.5f * -9.81f * t * t) / t};
    Trajectory& trajectory = *h.trajectory();
    for (int i = 0; i < 80; ++i) trajectory.SetPrecision(1);
    trajectory.Render(h.bubble().position(), impulse);
    trajectory.StopRender(true);
    ASSERT_TRUE(h.bubble().Jump(impulse));
    ASSERT_GT(h.RunUntil([&] { return h.CountEvent("OnStickSpecial") > 0; }, 120), 0);
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
      h.Frame();
      worst = std::max(worst, (h.bubble().position() - pad).magnitude());
    }
    EXPECT_LT(worst, 1e-3f);
    EXPECT_TRUE(h.bubble().isOffCourse());
  }
}

TEST_F(BubbleSurface, OnAStickyBlockTheBubbleStaysWhereItLanded) {
  PlayHarness h({
      "S.......",
      "S.......",
      "S@......",
      "S.......",
      "S.......",
      "SSSSSSSS",
  });
  h.Spawn(h.Find('@') + Vector2(0.5f, 0));
  h.bubble().Jump({-3, 0});
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 60), 0);
  h.Frame();
  EXPECT_TRUE(h.bubble().isSticky());
  Vector2 at = h.bubble().position();
  h.Frames(60);
  EXPECT_NEAR(h.bubble().position().x, at.x, 1e-4f);
  EXPECT_NEAR(h.bubble().position().y, at.y, 1e-4f);
}

TEST_F(BubbleSurface, OneWayGroundCatchesALandingButNotAPassFromBelow) {
  PlayHarness h({
      "........",
      "........",
      "..====..",
      "........",
      "...@....",
      "........",
  });
  h.Spawn();
  h.bubble().Jump({0, 9});  // tops out about 4 units up
  // Up through the plank...
  ASSERT_GT(h.RunUntil([&] { return h.bubble().position().y > 4.5f; }, 60), 0);
  EXPECT_FALSE(h.bubble().isAttached());
  // ...and down onto it.
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 120), 0);
  EXPECT_NEAR(h.bubble().attachNormal().y, 1, 1e-3f);
  EXPECT_GT(h.bubble().position().y, 4);
}

// A row of planks is one floor: an arc whose top rises into the row, or through it, passes the
// seams between planks without catching the end face or corner of the next one. It ends on top of
// the row or back on the floor, always stuck, never lying on something it did not take hold of.
TEST_F(BubbleSurface, AnArcRisingIntoARowOfPlanksNeverCatchesTheNextPlanksEnd) {
  int flights = 0;
  for (int plankRow = 3; plankRow <= 5; ++plankRow)
    for (float degrees = 38; degrees <= 66; degrees += 0.5f) {
      SCOPED_TRACE(testing::Message() << "plank row " << plankRow << ", " << degrees << " degrees");
      engine::Engine::Reset();
      std::vector<std::string> rows(13, "#......................#");
      rows[11][3] = '@';
      rows[12] = std::string(24, '#');
      for (int col = 1; col <= 22; ++col) rows[static_cast<size_t>(12 - plankRow)][static_cast<size_t>(col)] = '=';
      PlayHarness h(rows, {.shooting = true, .effects = false});
      h.Spawn();
      h.bubble().Jump({0, -1});
      ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 120), 0);
      float r = degrees * 3.14159265f / 180;
      h.bubble().Jump(Vector2(std::cos(r), std::sin(r)) * ShotTemplate::MAGNITUDE);
      h.Frames(3);
      ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 300), 0);
      if (h.bubble().attachedToTransform()->gameObject().tag() == "One-way Ground") {
        EXPECT_EQ(h.bubble().roundedAttachNormal(), (BubbleAxis{0, 1}));
        EXPECT_GT(h.bubble().position().y, static_cast<float>(plankRow + 1));
      }
      ++flights;
    }
  EXPECT_EQ(flights, 3 * 57);
}

TEST_F(BubbleSurface, ACurrentCarriesASwimmerTheSameWayInSlowMotion) {
  // Drift over one second of game time, at normal speed and slowed.
  float drift[2] = {};
  for (int slow = 0; slow < 2; ++slow) {
    engine::Engine::Reset();
    PlayHarness h({
        "..........",
        "...^^^....",
        "...^^^....",
        "...^^^....",
        "...^^^....",
        "...^^^....",
        "...^^^....",
        "..........",
    });
    h.Spawn(h.CellCentre(4, 6));
    h.Frames(2);
    ASSERT_NE(h.bubble().isInWater(), nullptr);
    // Waiting for its first shot it hangs still; a shot of no strength lets the current have it.
    EXPECT_NEAR(h.bubble().position().y, h.CellCentre(4, 6).y, 1e-4f);
    h.bubble().Jump({0, 0});
    if (slow) h.shotTimeManager()->SetTimeScale(ShotTimeManager::TimeScale::slow);
    float y0 = h.bubble().position().y;
    float gameSeconds = engine::Time::time;
    while (engine::Time::time - gameSeconds < 1.0f) h.Frame();
    drift[slow] = h.bubble().position().y - y0;
  }
  // A force of 4 against drag 5 from rest: about 0.64 units in the first second.
  EXPECT_NEAR(drift[0], 0.64f, 0.08f);
  EXPECT_NEAR(drift[1], drift[0], 0.05f);
}
