/*
 * Checks the easing curves as plain functions of a time from 0 to 1, with no engine running. A
 * table compares single points with values worked out by hand, while the elastic curves get tests
 * of their own because they also take an amplitude and a period. Two loops then walk the enum by
 * number to cover the end points and the names. They stop at InOutBounce, so an ease numbered
 * after it would escape them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// Values worked out by hand from the classic equations (overshoot 1.70158).
const EaseCase CASES[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.29289322f},      // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, 0.70710678f},     // sin(pi/4)
    {Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, 0.5f, 0.03125f},        // 2^-5
    {Ease::OutExpo, 0.5f, 0.96875f},       // 1 - 2^-5
    {Ease::InOutExpo, 0.25f, 0.015625f},   // 2^-5 / 2
    {Ease::InCirc, 0.5f, 0.13397460f},     // 1 - sqrt(3/4)
    {Ease::OutCirc, 0.5f, 0.86602540f},    // sqrt(3/4)
    {Ease::InOutCirc, 0.25f, 0.06698730f}, // (1 - sqrt(3/4)) / 2
    {Ease::InBack, 0.5f, -0.08769750f},    // 0.25 * (2.70158 * 0.5 - 1.70158)
    {Ease::OutBack, 0.5f, 1.08769750f},
    {Ease::InOutBack, 0.25f, -0.09968184f},  // overshoot * 1.525
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.2f, 0.3025f},       // 7.5625 * 0.04
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.8f, 0.94f},         // third arc: 7.5625 * (0.8 - 2.25/2.75)^2 + 0.9375
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
};

TEST(EaseTest, StandardEasesAtFixedPoints) {
  // The tolerance is absolute because expected values run from about -0.1 to 1.09. The streamed
  // name and time tell which row failed.
  for (const EaseCase& c : CASES)
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-6f) << EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, ElasticWithUnitAmplitudeIsTheClassicCurve) {
  // Amplitude 1 and period 0.3: the phase shift is a quarter period and sin() hits 1/2 here.
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.5f, 1, 0.3f), 1.015625f, 1e-5f);
  // The In curve is the Out curve turned half round: 1 - 1.015625 = -0.015625.
  EXPECT_NEAR(EvaluateEase(Ease::InElastic, 0.5f, 1, 0.3f), -0.015625f, 1e-5f);
  // A period of 0 means 0.3.
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.5f, 1, 0), 1.015625f, 1e-5f);
}

TEST(EaseTest, ElasticWithTheDefaultAmplitudeShiftsItsPhase) {
  // a = 1.70158, p = 0.3: shift = p / 2pi * asin(1 / a).
  double a = 1.70158, p = 0.3, s = p / (2 * M_PI) * std::asin(1 / a);
  // Here s is about 0.03 and the result about 0.978, below 1, where unit amplitude gave 1.015625.
  double expected = a * std::pow(2.0, -5.0) * std::sin((0.5 - s) * 2 * M_PI / p) + 1;
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.5f), expected, 1e-5);
  // InOutElastic has a longer default period, 0.3 * 1.5 = 0.45, and its shift follows from that.
  double p2 = 0.45, s2 = p2 / (2 * M_PI) * std::asin(1 / a);
  double inOut = -0.5 * (a * std::pow(2.0, -5.0) * std::sin((-0.5 - s2) * 2 * M_PI / p2));  // t = 0.25
  EXPECT_NEAR(EvaluateEase(Ease::InOutElastic, 0.25f), inOut, 1e-5);
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto e = static_cast<Ease>(i);
    // The bare power formula fails here: InExpo would give 2^-10, about 0.00098, at time 0.
    // Rounding near zero calls for an absolute tolerance, as EXPECT_FLOAT_EQ allows next to
    // nothing there.
    EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-6f) << EaseName(e);
    EXPECT_FLOAT_EQ(EvaluateEase(e, 1), 1) << EaseName(e);
  }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesGiveNothing) {
  // Counts from 0 rather than from Linear, so each number up to InOutBounce needs a distinct name
  // that leads back to it.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto e = static_cast<Ease>(i);
    auto back = EaseFromName(EaseName(e));
    ASSERT_TRUE(back.has_value()) << i;
    EXPECT_EQ(*back, e);
  }
  EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
  EXPECT_EQ(static_cast<int>(Ease::OutBack), 27);  // authored numbers keep their meaning
  // The lookup is case-sensitive.
  EXPECT_FALSE(EaseFromName("outback").has_value());
  EXPECT_FALSE(EaseFromName("").has_value());
}

}  // namespace
