/*
 * Checks the closed-form parabola of a shot and the cast of a circle along it. The first tests
 * need no world: they compare coefficients, points and the y expected at an x with values worked
 * out by hand, and one covers the rounding of a direction to an axis. The BallisticCast tests put
 * boxes into the physics world and follow the path in straight chords until it touches something
 * or uses up its length.
 */
#include "bubble/BallisticPath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bubble/Bubble.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "support/EngineTest.h"

using engine::Vector2;

// Impulse over mass gives the speed, {6, 8} / 2 = {3, 4}, and y2 is half the scaled gravity, -10 *
// 0.5 / 2 = -2.5. At t = 2 that makes y = 2 + 4 * 2 - 2.5 * 4 = 0.
TEST(BallisticPath, FromLaunchIsStartVelocityAndHalfGravity) {
  BallisticPath p = BallisticPath::FromLaunch({1, 2}, {6, 8}, 2, -10, 0.5f);
  EXPECT_FLOAT_EQ(p.x0, 1);
  EXPECT_FLOAT_EQ(p.y0, 2);
  EXPECT_FLOAT_EQ(p.x1, 3);
  EXPECT_FLOAT_EQ(p.y1, 4);
  EXPECT_FLOAT_EQ(p.y2, -2.5f);
  Vector2 at = p.PointAt(2);
  EXPECT_FLOAT_EQ(at.x, 7);
  EXPECT_FLOAT_EQ(at.y, 2 + 8 - 10);
  EXPECT_FLOAT_EQ(p.VelocityAt(2).y, 4 - 10);
}

TEST(BallisticPath, ExpectedYFollowsThePointsInX) {
  BallisticPath p = BallisticPath::FromLaunch({0.5f, 1}, {-4, 9}, 1, -9.81f, 1);
  // The top is at t = 9 / 9.81, about 0.92, so 1.2 checks the falling side too.
  for (float t : {0.0f, 0.1f, 0.37f, 1.2f}) {
    Vector2 at = p.PointAt(t);
    EXPECT_NEAR(p.ExpectedY(at.x), at.y, 1e-4f) << "t " << t;
  }
}

// With no sideways speed an x does not pick out one moment, so callers must expect a result that
// is not finite, on the line (3) as well as beside it (3.5).
TEST(BallisticPath, VerticalLaunchHasNoFiniteExpectedY) {
  BallisticPath p = BallisticPath::FromLaunch({3, 1}, {0, 9}, 1, -9.81f, 1);
  EXPECT_FALSE(std::isfinite(p.ExpectedY(3)));
  EXPECT_FALSE(std::isfinite(p.ExpectedY(3.5f)));
}

// On a tie the vertical axis wins, so {0.5, 0.5} gives up, and so does the zero vector, even with
// a negative zero.
TEST(BubbleAxis, RoundsToTheDominantAxisWithZeroCountingPositive) {
  struct Case {
    Vector2 v;
    BubbleAxis expected;
  } cases[] = {
      {{0.9f, 0.2f}, {1, 0}},   {{-0.9f, 0.2f}, {-1, 0}}, {{0.2f, -0.9f}, {0, -1}},
      {{0.5f, 0.5f}, {0, 1}},   {{-0.5f, -0.5f}, {0, -1}}, {{0, 0}, {0, 1}},
      {{-0.5f, 0.5f}, {0, 1}},  {{0.0f, -0.0f}, {0, 1}},
  };
  for (const Case& c : cases) {
    BubbleAxis r = BubbleAxis::Round(c.v);
    EXPECT_EQ(r, c.expected) << c.v.x << ", " << c.v.y;
  }
}

class BallisticCast : public EngineTest {
 protected:
  void Box(Vector2 centre, Vector2 size, const char* layer, bool oneWay = false) {
    auto* go = engine::GameObject::Create("Box");
    go->SetLayer(engine::LayerMask::NameToLayer(layer));
    go->transform().SetPosition({centre.x, centre.y, 0});
    go->AddComponent<engine::BoxCollider2D>(size)->SetOneWay(oneWay);
  }
};

TEST_F(BallisticCast, StopsWhereTheCircleFirstTouches) {
  // A wall whose face is at x = 5: a flat shot touches it with its centre at x = 5 - r.
  Box({5.5f, 0}, {1, 20}, "Ground");
  BallisticPath p = BallisticPath::FromLaunch({0, 0}, {10, 0}, 1, 0, 1);
  // Each chord is 10 * 0.05 = 0.5 long, so the touch at 4.7 lies inside the tenth one: the cast
  // must find the place within a chord, not just its end.
  BallisticPath::CastResult r = p.Cast(0.05f, 40, 0.3f, engine::LayerMask::GetMask("Ground"),
                                       engine::LayerMask::GetMask("Ground"), 100);
  ASSERT_TRUE(r.hit);
  EXPECT_NEAR(r.endPoint.x, 4.7f, 1e-3f);
  EXPECT_NEAR(r.endPoint.y, 0, 1e-4f);
  EXPECT_NEAR(r.length, 4.7f, 1e-3f);
  EXPECT_NEAR(r.hitInfo.normal.x, -1, 1e-4f);
}

TEST_F(BallisticCast, EndsExactlyAtTheAllowedLengthInOpenAir) {
  BallisticPath p = BallisticPath::FromLaunch({0, 0}, {3, 6}, 1, -9.81f, 1);
  BallisticPath::CastResult r = p.Cast(0.05f, 100, 0.3f, ~0, ~0, 2.5f);
  EXPECT_FALSE(r.hit);
  EXPECT_FLOAT_EQ(r.length, 2.5f);
  // The end point lies on the chord that crossed the limit, 2.5 along the polyline.
  float sum = 0;
  Vector2 prev = p.PointAt(0);
  for (int i = 1; i < 100; ++i) {
    Vector2 next = p.PointAt(0.05f * static_cast<float>(i));
    float len = (next - prev).magnitude();
    if (sum + len > 2.5f) {
      // Ten chords add up to about 2.37 and the eleventh is about 0.16 long, so the end lies some
      // 0.13 into it.
      Vector2 expected = prev + (next - prev) / len * (2.5f - sum);
      EXPECT_NEAR(r.endPoint.x, expected.x, 1e-4f);
      EXPECT_NEAR(r.endPoint.y, expected.y, 1e-4f);
      break;
    }
    sum += len;
    prev = next;
  }
}

TEST_F(BallisticCast, OneWayPlatformsStopOnlyFallingStretches) {
  // A one-way plank across the path at y = 2; the shot rises through it and lands on it.
  Box({2, 2}, {10, 0.2f}, "OneWay", true);
  // The first mask serves the rising stretch, the second the falling one. Leaving the plank's
  // layer out of the first is what lets the shot through; the collider's one-way flag alone does
  // not, as the second cast shows.
  int up = engine::LayerMask::GetMask("Ground");
  int down = engine::LayerMask::GetMask("Ground", "OneWay");
  BallisticPath p = BallisticPath::FromLaunch({0, 0}, {2, 9}, 1, -9.81f, 1);
  BallisticPath::CastResult r = p.Cast(0.02f, 200, 0.3f, up, down, 100);
  ASSERT_TRUE(r.hit);
  EXPECT_NEAR(r.endPoint.y, 2.1f + 0.3f, 1e-3f);
  EXPECT_GT(r.endPoint.x, 2.0f);  // past the top of the arc (x = 2 * 9 / 9.81)

  // The same plank on both masks stops the rise at once, from below.
  BallisticPath::CastResult blocked = p.Cast(0.02f, 200, 0.3f, down, down, 100);
  ASSERT_TRUE(blocked.hit);
  EXPECT_NEAR(blocked.endPoint.y, 1.9f - 0.3f, 1e-3f);
}
