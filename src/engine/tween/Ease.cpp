/*
 * Turns a normalized time into an eased value, and turns curves into names and back. EvaluateEase
 * selects a formula by the enum value and keeps no state, so equal arguments give equal results.
 * The bounce and elastic curves go through shared helpers, while the others are written out in the
 * switch. Both name functions rely on one table whose index is the enum value.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr float HALF_PI = PI * 0.5f;
constexpr float TWO_PI = PI * 2.0f;

// Four parabolas of the same steepness (7.5625 is 2.75 squared), each shifted to its own low point
// and raised so that the pieces meet at 1. For t = 0.5 the second piece applies: 0.5 - 0.5455 =
// -0.0455, and 7.5625 * 0.00207 + 0.75 gives about 0.766.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float InBounce(float t) { return 1 - OutBounce(1 - t); }

// The elastic phase shift: an amplitude below 1 is raised to 1, as the classic equations do.
float ElasticShift(float& amplitude, float period) {
  // The amplitude is a reference because the caller multiplies by it afterwards and must use the
  // raised value. Raising it also keeps 1 / amplitude within the range asin accepts.
  if (amplitude < 1) {
    amplitude = 1;
    return period / 4;
  }
  return period / TWO_PI * std::asin(1 / amplitude);
}

// The order must match the Ease enum exactly, since both lookups convert between index and enum
// value by a plain cast.
const char* const NAMES[] = {
    "Unset",     "Linear",     "InSine",      "OutSine",    "InOutSine",  "InQuad",       "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",  "InExpo",     "OutExpo",    "InOutExpo",    "InCirc",
    "OutCirc",   "InOutCirc",  "InElastic",   "OutElastic", "InOutElastic", "InBack",     "OutBack",
    "InOutBack", "InBounce",   "OutBounce",   "InOutBounce",
};
constexpr int NAME_COUNT = static_cast<int>(sizeof(NAMES) / sizeof(NAMES[0]));

}  // namespace

float EvaluateEase(Ease ease, float t, float s, float period) {
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return -std::cos(t * HALF_PI) + 1;
    case Ease::OutSine: return std::sin(t * HALF_PI);
    case Ease::InOutSine: return -0.5f * (std::cos(PI * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    // The in-out curves double t and draw each half at half height. Here t = 0.75 becomes 1.5,
    // then 0.5, and -0.5 * (0.5 * -1.5 - 1) gives 0.875.
    case Ease::InOutQuad:
      t *= 2;
      if (t < 1) return 0.5f * t * t;
      t -= 1;
      return -0.5f * (t * (t - 2) - 1);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: t -= 1; return t * t * t + 1;
    case Ease::InOutCubic:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t + 2);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: t -= 1; return -(t * t * t * t - 1);
    case Ease::InOutQuart:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t * t;
      t -= 2;
      return -0.5f * (t * t * t * t - 2);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: t -= 1; return t * t * t * t * t + 1;
    case Ease::InOutQuint:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t * t * t + 2);
    // The power never reaches 0: at t = 0 it would still give 2^-10, about 0.001, so the end point
    // is returned exactly.
    case Ease::InExpo: return t == 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return t == 1 ? 1.0f : -std::pow(2.0f, -10 * t) + 1;
    case Ease::InOutExpo:
      if (t == 0) return 0;
      if (t == 1) return 1;
      t *= 2;
      if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
      return 0.5f * (-std::pow(2.0f, -10 * (t - 1)) + 2);
    case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
    case Ease::OutCirc: t -= 1; return std::sqrt(1 - t * t);
    case Ease::InOutCirc:
      t *= 2;
      if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
      t -= 2;
      return 0.5f * (std::sqrt(1 - t * t) + 1);
    case Ease::InElastic: {
      if (t == 0) return 0;
      if (t == 1) return 1;
      float p = period == 0 ? 0.3f : period;
      float a = s;
      float shift = ElasticShift(a, p);
      t -= 1;
      // The shift makes the sine equal -1 / a when t has become 0, so the curve arrives at 1
      // whatever the amplitude.
      return -(a * std::pow(2.0f, 10 * t) * std::sin((t - shift) * TWO_PI / p));
    }
    case Ease::OutElastic: {
      if (t == 0) return 0;
      if (t == 1) return 1;
      float p = period == 0 ? 0.3f : period;
      float a = s;
      float shift = ElasticShift(a, p);
      return a * std::pow(2.0f, -10 * t) * std::sin((t - shift) * TWO_PI / p) + 1;
    }
    case Ease::InOutElastic: {
      if (t == 0) return 0;
      t *= 2;
      if (t == 2) return 1;
      float p = period == 0 ? 0.3f * 1.5f : period;
      float a = s;
      float shift = ElasticShift(a, p);
      t -= 1;
      if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - shift) * TWO_PI / p));
      return a * std::pow(2.0f, -10 * t) * std::sin((t - shift) * TWO_PI / p) * 0.5f + 1;
    }
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: t -= 1; return t * t * ((s + 1) * t + s) + 1;
    case Ease::InOutBack:
      // Each half has only half the height, so the overshoot is enlarged first: the default
      // 1.70158 becomes about 2.595.
      s *= 1.525f;
      t *= 2;
      if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
      t -= 2;
      return 0.5f * (t * t * ((s + 1) * t + s) + 2);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? InBounce(t * 2) * 0.5f : OutBounce(t * 2 - 1) * 0.5f + 0.5f;
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

std::optional<Ease> EaseFromName(const std::string& name) {
  for (int i = 0; i < NAME_COUNT; ++i)
    if (name == NAMES[i]) return static_cast<Ease>(i);
  return std::nullopt;
}

const char* EaseName(Ease ease) {
  int i = static_cast<int>(ease);
  return i >= 0 && i < NAME_COUNT ? NAMES[i] : "Unset";
}

}  // namespace engine
