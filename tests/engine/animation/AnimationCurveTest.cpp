/*
 * Checks curve evaluation against values worked out by hand, and the rules for the key list: keys
 * stay sorted by time and no two share a time. Evaluation finds the segment around a time, blends
 * its two keys with their tangents, and outside the keys clamps or repeats according to the wrap
 * modes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/animation/AnimationCurve.h"

using namespace engine;

namespace {

struct CurveCase {
  const char* name;
  AnimationCurve curve;
  float time;
  float expected;
};

// Works on its own copy, and sets both modes so that times before the first key and after the last
// repeat alike.
AnimationCurve Looping(AnimationCurve c, WrapMode mode) {
  c.preWrapMode = c.postWrapMode = mode;
  return c;
}

TEST(AnimationCurveTest, EvaluatesLikeHermiteSegments) {
  // An infinite tangent turns a segment into a step: the left key's value holds right up to the
  // next key, so 0.99 still gives 1.
  const float INF = std::numeric_limits<float>::infinity();
  // Keyframe takes time, value, incoming and outgoing tangent. In the last segment of the
  // three-key curve, halfway from 1 to 3 is 2; the tangents add 0.125 * 1 and take away 0.125 * 2,
  // which gives 1.875.
  const CurveCase cases[] = {
      {"no keys", AnimationCurve(), 0.5f, 0},
      {"one key", AnimationCurve{Keyframe(2, 7)}, -3, 7},
      {"linear, inside", AnimationCurve::Linear(0, 0, 1, 2), 0.25f, 0.5f},
      {"linear, offset span", AnimationCurve::Linear(1, 10, 3, 20), 2.5f, 17.5f},
      {"linear, before: clamped", AnimationCurve::Linear(0, 0, 1, 2), -1, 0},
      {"linear, after: clamped", AnimationCurve::Linear(0, 0, 1, 2), 5, 2},
      {"ease in-out, middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease in-out, quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},  // 3t^2 - 2t^3
      {"ease in-out, scaled", AnimationCurve::EaseInOut(0, 2, 2, 4), 0.5f, 2.3125f},
      {"constant", AnimationCurve::Constant(0, 1, 3), 0.7f, 3},
      {"tangents only", AnimationCurve{Keyframe(0, 0, 0, 1), Keyframe(1, 0, -1, 0)}, 0.5f, 0.25f},
      {"stepped", AnimationCurve{Keyframe(0, 1, 0, INF), Keyframe(1, 5, INF, 0)}, 0.99f, 1},
      {"three keys, second segment", AnimationCurve{Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 1), Keyframe(2, 3, 2, 2)},
       1.5f, 1.875f},
      {"loop", Looping(AnimationCurve::Linear(0, 0, 1, 1), WrapMode::Loop), 2.25f, 0.25f},
      {"loop, before", Looping(AnimationCurve::Linear(0, 0, 1, 1), WrapMode::Loop), -0.25f, 0.75f},
      {"ping-pong, coming back", Looping(AnimationCurve::Linear(0, 0, 1, 1), WrapMode::PingPong), 1.25f, 0.75f},
      {"ping-pong, before", Looping(AnimationCurve::Linear(0, 0, 1, 1), WrapMode::PingPong), -0.25f, 0.25f},
  };
  for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurveTest, KeysStaySortedAndTimesUnique) {
  AnimationCurve c;
  // AddKey returns the index where the key landed, so time 0 goes in front of time 1 at index 0. A
  // time already taken gives -1 and keeps the old value, here 5.
  EXPECT_EQ(c.AddKey(1, 10), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(0.5f, 5), 1);
  EXPECT_EQ(c.AddKey(0.5f, 99), -1);
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c[1].value, 5);
  EXPECT_EQ(c.startTime(), 0);
  EXPECT_EQ(c.endTime(), 1);
  // A moved key is sorted in again: the first key goes to time 2 and becomes the last, leaving
  // times 0.5, 1 and 2. Removing index 0 then drops 0.5, so a time before the start clamps to the
  // value 10 at time 1.
  c.MoveKey(0, Keyframe(2, 20));
  EXPECT_EQ(c.keys().back().value, 20);
  c.RemoveKey(0);
  EXPECT_EQ(c.length(), 2);
  EXPECT_EQ(c.Evaluate(-1), 10);
}

TEST(AnimationCurveTest, EqualTimesGiveOneKey) {
  // A span of zero length cannot be interpolated, so it shrinks to one key with the first value,
  // 3.
  EXPECT_EQ(AnimationCurve::Linear(1, 3, 1, 9).length(), 1);
  EXPECT_EQ(AnimationCurve::EaseInOut(1, 3, 1, 9).Evaluate(5), 3);
}

}  // namespace
