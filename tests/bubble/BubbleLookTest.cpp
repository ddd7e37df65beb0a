// The bubble's looks: the squash of a landing grows with the impact, the picture stretches along
// its flight, the trail bends at a wall and straightens, drips while stuck, and the colours warn
// when no jump is left and blink on getting one back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bubble/AnimateBubble.h"
#include "bubble/AnimateBubble2.h"
#include "bubble/Bubble.h"
#include "bubble/BubbleTemplate.h"
#include "bubble/BubbleTrail.h"
#include "bubble/ShotManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "support/EngineTest.h"
#include "support/PlayHarness.h"

using engine::Color;
using engine::Vector2;

namespace {

engine::Transform& Picture(PlayHarness& h) { return *h.bubble().transform().Find("Visual/Sprite"); }
AnimateBubble2& Look(PlayHarness& h) { return *Picture(h).gameObject().GetComponent<AnimateBubble2>(); }
BubbleTrail& Trail(PlayHarness& h) {
  return *h.bubble().transform().Find("Trail")->gameObject().GetComponent<BubbleTrail>();
}

// The picture's largest step away from its round shape over some frames.
float LargestSquash(PlayHarness& h, int frames) {
  float most = 0;
  for (int i = 0; i < frames; ++i) {
    h.Frame();
    engine::Vector3 s = Picture(h).localScale();
    most = std::max({most, std::fabs(s.x - 1), std::fabs(s.y - 1)});
  }
  return most;
}

bool Near(Color a, Color b, float eps = 0.02f) {
  return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps &&
         std::fabs(a.a - b.a) < eps;
}

const std::vector<std::string> ROOM = {
    "..........#",
    "....@.....#",
    "..........#",
    "..........#",
    "..........#",
    "..........#",
    "###########",
};

}  // namespace

class BubbleLook : public EngineTest {};

TEST_F(BubbleLook, AHardLandingSquashesMoreThanAGentleOneAndOneAlongTheSurfaceNotAtAll) {
  // Dropped from a cell above the floor; breathing off, so only the squash moves the shape.
  auto landing = [&](Vector2 throwDown) {
    engine::Engine::Reset();
    PlayHarness h({
        "......",
        "..@...",
        "......",
        "######",
    });
    h.Spawn();
    Look(h).breatheAmount = 0;
    h.bubble().Jump(throwDown);
    EXPECT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 240), 0);
    return LargestSquash(h, 20);
  };
  const float gentle = landing({0, -1});
  const float hard = landing({0, -14});
  EXPECT_GT(gentle, 0.02f);
  EXPECT_GT(hard, gentle * 2);

  // Flying straight up, a squash against a side wall has nothing to press into it.
  engine::Engine::Reset();
  PlayHarness h(ROOM);
  h.Spawn();
  AnimateBubble2& look = Look(h);
  look.breatheAmount = 0;
  look.airVelocityStretchX = look.airVelocityStretchY = 0;
  h.bubble().Jump({0, 6});
  h.Frames(2);
  ASSERT_LT(std::fabs(h.bubble().velocityBeforeCollision().x), 1e-4f);
  engine::Tween::Kill(&Picture(h));
  Picture(h).SetLocalScale(1.0f);
  look.Squash({1, 0}, 0.3f);
  EXPECT_LT(LargestSquash(h, 15), 1e-4f);
}

TEST_F(BubbleLook, InFlightThePictureStretchesAlongItsVelocityAndSinksIntoTheWallItHolds) {
  PlayHarness h(ROOM);
  h.Spawn();
  Look(h).breatheAmount = 0;
  h.bubble().Jump({8, 3});
  h.Frames(25);  // past the launch punch
  ASSERT_FALSE(h.bubble().isAttached());
  engine::Transform& picture = Picture(h);
  Vector2 v = h.bubble().rb()->velocity().normalized();
  EXPECT_GT(Vector2::Dot(picture.up(), v), 0.99f);
  EXPECT_GT(picture.localScale().y, 1.05f);
  EXPECT_LT(picture.localScale().x, 0.98f);

  ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 240), 0);
  h.Frames(2);
  Vector2 n = h.bubble().roundedAttachNormal().ToVector();
  EXPECT_GT(Vector2::Dot(picture.up(), n), 0.99f);
  Vector2 sunk(picture.localPosition());
  EXPECT_NEAR(Vector2::Dot(sunk, n), -BubbleTemplate::STICK_TO_WALLNESS, 1e-4f);
}

TEST_F(BubbleLook, TheTrailBendsAtTheWallAndStraightensOnceItsTailIsWithinATenth) {
  // Stuck to the right wall, the bubble slides down into the floor: the trail bends round the
  // corner until its tail has caught up.
  PlayHarness h({
      ".....#",
      "...@.#",
      ".....#",
      ".....#",
      "######",
  });
  h.Spawn();
  BubbleTrail& trail = Trail(h);
  h.bubble().Jump({6, 0});
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 240), 0);
  h.ClearRecords();
  ASSERT_GT(h.RunUntil([&] { return h.CountEvent("OnHitWall") + h.CountEvent("OnCorner") > 0; }, 600), 0);
  ASSERT_TRUE(trail.hasBend());
  const Vector2 bend = trail.points()[1];
  EXPECT_GT(Vector2::Distance(trail.tail(), bend), BubbleTrail::BEND_DONE);

  ASSERT_GT(h.RunUntil([&] { return !trail.hasBend(); }, 240), 0);
  EXPECT_LT(Vector2::Distance(trail.tail(), bend), BubbleTrail::BEND_DONE + 0.02f);
  // Straight again: the middle is halfway between the bubble (the head sits a little into the
  // wall) and the tail.
  h.Frame();
  const auto& p = trail.points();
  Vector2 bubbleAtStep = p[0] + h.bubble().attachNormal() * BubbleTemplate::TRAIL_FRONT_STICK_TO_WALLNESS;
  EXPECT_LT(Vector2::Distance(p[1], (bubbleAtStep + p[2]) * 0.5f), 1e-4f);

  auto* drips = h.bubble().transform().Find("Trail/Drips")->gameObject().GetComponent<engine::ParticleSystem>();
  EXPECT_FLOAT_EQ(drips->rateOverTime, BubbleTrail::DRIP_RATE);
  h.bubble().Jump({-6, 4});
  h.Frames(3);
  EXPECT_FLOAT_EQ(drips->rateOverTime, 0);
}

TEST_F(BubbleLook, WithNoJumpLeftTheTrailTakesTheWarningColourWithinAFrameAndARegainBlinksWhite) {
  PlayHarness h(ROOM);
  h.Spawn();
  h.Frame();
  auto* line = h.bubble().transform().Find("Trail")->gameObject().GetComponent<engine::LineRenderer>();
  auto* colours = h.bubble().GetComponent<AnimateBubble>();
  ASSERT_GT(h.shotManager()->normalJumps, 0);
  EXPECT_TRUE(Near(line->startColor, BubbleTemplate::TRAIL_COLOR * colours->normalColor()));

  h.bubble().Jump({0, -3});
  h.shotManager()->normalJumps = 0;
  h.Frame();
  EXPECT_TRUE(Near(colours->currentColor(), BubbleTemplate::NO_JUMPS_COLOR));
  EXPECT_TRUE(Near(line->startColor, BubbleTemplate::TRAIL_COLOR * BubbleTemplate::NO_JUMPS_COLOR));

  // Landing refills the budget: the picture and the trail flash white, then fade back.
  auto* sprite = Picture(h).gameObject().GetComponent<engine::SpriteRenderer>();
  const Color org = sprite->color;
  ASSERT_GT(h.RunUntil([&] { return h.shotManager()->normalJumps > 0; }, 240), 0);
  EXPECT_TRUE(Near(sprite->color, Color::white(), 0.1f));
  EXPECT_TRUE(Near(line->startColor, Color::white() * colours->normalColor(), 0.1f));
  EXPECT_TRUE(Look(h).highlight->enabled());
  h.Frames(40);
  EXPECT_TRUE(Near(sprite->color, org));
  EXPECT_TRUE(Near(line->startColor, BubbleTemplate::TRAIL_COLOR * colours->normalColor()));
}
