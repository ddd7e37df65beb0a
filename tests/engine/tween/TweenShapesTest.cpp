/*
 * Checks the tables of offsets and durations that punches and shakes are made of, without playing
 * any tween. The number of swings comes from duration times vibrato, the last offset is zero so
 * that the target comes home, and the durations add up to the requested time.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/core/Random.h"
#include "engine/tween/TweenShapes.h"

using namespace engine;

namespace {

TEST(TweenShapesTest, APunchSwingsBackAndForthShrinkingToZero) {
  const Vector3 d{0, -2, 0};
  // 0.5 s at 10 per second gives the 5 swings.
  TweenShape s = MakePunchShape(d, 0.5f, 10, 0.5f);  // 5 swings
  ASSERT_EQ(s.offsets.size(), 5u);
  EXPECT_EQ(s.offsets[0], d);
  // The strength loses a fifth per swing; the odd swings go to the other side, as far as the
  // elasticity lets them.
  EXPECT_FLOAT_EQ(s.offsets[1].y, 0.8f);
  // Full strength is 2 and each swing loses 0.4: 2, 1.6, 1.2, 0.8, then 0. Odd swings are halved
  // by the elasticity, so 1.6 becomes 0.8.
  EXPECT_FLOAT_EQ(s.offsets[2].y, -1.2f);
  EXPECT_FLOAT_EQ(s.offsets[3].y, 0.4f);
  EXPECT_EQ(s.offsets[4], Vector3::zero());
  EXPECT_NEAR(std::accumulate(s.durations.begin(), s.durations.end(), 0.0f), 0.5f, 1e-6f);
  for (size_t i = 1; i < s.durations.size(); ++i) EXPECT_GT(s.durations[i], s.durations[i - 1]);
}

TEST(TweenShapesTest, ShortPunchesStillSwingOnce) {
  // 0.1 * 3 is less than one swing, so the minimum of two applies: out and back.
  TweenShape s = MakePunchShape({1, 0, 0}, 0.1f, 3, 1);
  ASSERT_EQ(s.offsets.size(), 2u);
  EXPECT_EQ(s.offsets[0], Vector3(1, 0, 0));
  EXPECT_EQ(s.offsets[1], Vector3::zero());
}

TEST(TweenShapesTest, ShakesFollowTheSeedAndStayWithinTheirStrength) {
  Random::Seed(42);
  // 0.4 s at 20 per second makes 8 offsets. Reseeding before each call is what makes a and b
  // equal.
  TweenShape a = MakeShakeShape(0.4f, {10, 10, 10}, 20, 90, true, false);
  Random::Seed(42);
  TweenShape b = MakeShakeShape(0.4f, {10, 10, 10}, 20, 90, true, false);
  Random::Seed(43);
  TweenShape c = MakeShakeShape(0.4f, {10, 10, 10}, 20, 90, true, false);
  ASSERT_EQ(a.offsets.size(), 8u);
  EXPECT_EQ(a.offsets, b.offsets);
  EXPECT_NE(a.offsets, c.offsets);
  float previous = 1e9f;
  // The closing zero is left out. Writing i + 1 < size() also avoids the unsigned wrap of size() -
  // 1 on an empty list.
  for (size_t i = 0; i + 1 < a.offsets.size(); ++i) {
    float m = a.offsets[i].magnitude();
    // The limit is 10 for the whole offset, not the length 17.3 of (10, 10, 10).
    EXPECT_LE(m, 10.0001f);
    EXPECT_LT(m, previous);  // fading out
    EXPECT_EQ(a.offsets[i].z, 0);
    previous = m;
  }
  EXPECT_EQ(a.offsets.back(), Vector3::zero());
  EXPECT_NEAR(std::accumulate(a.durations.begin(), a.durations.end(), 0.0f), 0.4f, 1e-6f);
}

TEST(TweenShapesTest, AVectorShakeKeepsToItsAxes) {
  Random::Seed(5);
  TweenShape s = MakeShakeShape(1, {3, 0, 0}, 10, 90, false, true);
  for (size_t i = 0; i + 1 < s.offsets.size(); ++i) {
    EXPECT_EQ(s.offsets[i].y, 0);
    EXPECT_NEAR(std::fabs(s.offsets[i].x), 3, 1e-5f);  // no fade: full strength each time
  }
  // Without fading the time is shared equally: 1 s over 10 shakes.
  for (float d : s.durations) EXPECT_FLOAT_EQ(d, 0.1f);
}

}  // namespace
