/*
 * Checks that the shared random generator repeats its sequence for the same seed and keeps its
 * results within their bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, SameSeedSameSequence) {
  auto draw = [](std::uint64_t seed) {
    Random::Seed(seed);
    std::vector<float> v;
    for (int i = 0; i < 20; ++i) v.push_back(Random::value());
    return v;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

TEST(RandomTest, RangesStayInBounds) {
  Random::Seed(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 5000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    // The upper end is excluded for integers, so 3, 4 and 5 can occur. The float range below may
    // reach its upper end.
    int r = Random::Range(3, 6);
    ASSERT_GE(r, 3);
    ASSERT_LT(r, 6);
    sawLow |= r == 3;
    sawHigh |= r == 5;
    float f = Random::Range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
    ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
    ASSERT_NEAR(Random::onUnitCircle().magnitude(), 1.0f, 1e-5f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives its lower bound.
  EXPECT_EQ(Random::Range(4, 4), 4);
}
