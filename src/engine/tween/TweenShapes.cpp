/*
 * Computes the waypoints and segment times for punch and shake tweens. Both builders pick a
 * segment count from vibrato and duration, split the duration over the segments, fill all offsets
 * but the last in a loop, and set the last to zero so the motion ends where it began. The strength
 * left for the next swing is carried from one pass of the loop to the next, so the passes must run
 * in order.
 */
#include "engine/tween/TweenShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine {

namespace {

// The m > 0 test keeps a zero vector from causing a division by zero.
Vector3 ClampMagnitude(Vector3 v, float maxLength) {
  float m = v.magnitude();
  return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

// Segment lengths growing towards the end (or equal), scaled to sum to the duration.
decltype(TweenShape::durations) SegmentDurations(int count, float duration, bool growing) {
  // Growing with count 4 and duration 1 gives 0.25, 0.5, 0.75, 1 (sum 2.5); scaled by 0.4 they
  // become 0.1, 0.2, 0.3, 0.4.
  decltype(TweenShape::durations) out(static_cast<size_t>(count));
  float sum = 0;
  for (int i = 0; i < count; ++i) {
    float d = growing ? duration * (static_cast<float>(i + 1) / static_cast<float>(count))
                      : duration / static_cast<float>(count);
    out[static_cast<size_t>(i)] = d;
    sum += d;
  }
  float scale = sum > 0 ? duration / sum : 0;
  for (float& d : out) d *= scale;
  return out;
}

int Iterations(int vibrato, float duration) {
  return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

Vector3 FromAngle(float degrees, float magnitude) {
  float r = degrees * DEG2RAD;
  return {std::cos(r) * magnitude, std::sin(r) * magnitude, 0};
}

}  // namespace

TweenShape MakePunchShape(Vector3 direction, float duration, int vibrato, float elasticity) {
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  float strength = direction.magnitude();
  int n = Iterations(vibrato, duration);
  // With length 1, elasticity 0.5 and four segments the signed swings are 1, -0.375, 0.5 and 0.
  float decay = strength / static_cast<float>(n);
  TweenShape s;
  s.durations = SegmentDurations(n, duration, true);
  s.offsets.resize(static_cast<size_t>(n));
  for (int i = 0; i < n - 1; ++i) {
    Vector3& o = s.offsets[static_cast<size_t>(i)];
    if (i == 0) o = direction;
    else if (i % 2 == 1) o = -ClampMagnitude(direction, strength * elasticity);
    else o = ClampMagnitude(direction, strength);
    strength -= decay;
  }
  s.offsets.back() = Vector3::zero();
  return s;
}

TweenShape MakeShakeShape(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                          bool vectorBased) {
  float magnitude = vectorBased ? strength.magnitude() : strength.x;
  int n = Iterations(vibrato, duration);
  float decay = magnitude / static_cast<float>(n);
  TweenShape s;
  s.durations = SegmentDurations(n, duration, fadeOut);
  s.offsets.resize(static_cast<size_t>(n));
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 0; i < n - 1; ++i) {
    // Turning half a circle throws each jump roughly opposite the last, with randomness as the
    // spread.
    if (i > 0) angle = angle - 180 + Random::Range(-randomness, randomness);
    Vector3 to = FromAngle(angle, magnitude);
    if (vectorBased) {
      Vector3 clamped{ClampMagnitude(to, std::fabs(strength.x)).x, ClampMagnitude(to, std::fabs(strength.y)).y,
                      ClampMagnitude(to, std::fabs(strength.z)).z};
      float m = clamped.magnitude();
      // Clamping the axes shortens the jump, so it is stretched back to the current magnitude; a
      // near-zero vector has no direction to stretch.
      to = m > 1e-6f ? clamped * (magnitude / m) : Vector3::zero();
      if (fadeOut) magnitude -= decay;
      // The axis limits must shrink along with the magnitude, or later jumps would be clamped
      // against the full strength.
      strength = ClampMagnitude(strength, magnitude);
    } else if (fadeOut) {
      magnitude -= decay;
    }
    s.offsets[static_cast<size_t>(i)] = to;
  }
  s.offsets.back() = Vector3::zero();
  return s;
}

}  // namespace engine
