/*
 * Stores keys sorted by time and evaluates the cubic between the two that surround a time.
 * Evaluate first folds an outside time back into the key range according to the wrap mode, then
 * EvaluateInside finds the segment and interpolates. The constructors and editing methods keep the
 * keys sorted, which both the wrapping and the binary searches rely on.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : _keys(keys) { Sort(); }
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) { Sort(); }

void AnimationCurve::Sort() {
  std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero in the slope; v1 is dropped.
  if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve{Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
  return AnimationCurve{Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) { return Linear(t0, value, t1, value); }

int AnimationCurve::AddKey(Keyframe key) {
  auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != _keys.end() && it->time == key.time) return -1;
  it = _keys.insert(it, key);
  return static_cast<int>(it - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < length()) _keys.erase(_keys.begin() + index);
}

// Unlike AddKey, this accepts a time another key already has, and the key may end up at a
// different index.
void AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || index >= length()) return;
  _keys[static_cast<size_t>(index)] = key;
  Sort();
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (_keys.size() == 1) return _keys.front().value;
  float start = _keys.front().time, end = _keys.back().time, span = end - start;
  if (span > 0 && !std::isnan(time)) {
    WrapMode mode = time < start ? preWrapMode : time > end ? postWrapMode : WrapMode::Clamp;
    if (mode == WrapMode::Loop) {
      // With keys from 1 to 3, time 0 becomes 2; floor makes this work before the start as well.
      time = start + (time - start) - std::floor((time - start) / span) * span;
    } else if (mode == WrapMode::PingPong) {
      // With keys from 1 to 3, time 4 gives u = 3, past the span of 2, so it runs back to 2.
      float u = std::fmod(std::fabs(time - start), 2 * span);
      time = start + (u <= span ? u : 2 * span - u);
    }
  }
  return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
  // The negated comparison also catches NaN, which takes the first value instead of reaching the
  // search.
  if (!(time > _keys.front().time)) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  auto hi = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *hi;
  const Keyframe& k0 = *(hi - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  float t = (time - k0.time) / dt;
  float t2 = t * t, t3 = t2 * t;
  // Tangents are per time unit but t runs from 0 to 1, so they are scaled by the segment's
  // duration.
  float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
  return (2 * t3 - 3 * t2 + 1) * k0.value + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * k1.value + (t3 - t2) * m1;
}

}  // namespace engine
