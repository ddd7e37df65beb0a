#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// One key of a curve: the slope on each side is given in value units per time unit.
// An infinite tangent makes the segment stepped (it holds the earlier key's value).
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// What a curve does outside its keys.
enum class WrapMode { Clamp, Loop, PingPong };

// A curve through keys with cubic Hermite segments, evaluated like the authoring tools do.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight line, smooth S-curve, flat line between two times. Equal times give one key.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // No keys give 0; one key gives its value everywhere.
  float Evaluate(float time) const;

  // Index of the new key, or -1 when a key already sits at that time.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  void RemoveKey(int index);
  void MoveKey(int index, Keyframe key);
  const std::vector<Keyframe>& keys() const { return _keys; }
  int length() const { return static_cast<int>(_keys.size()); }
  const Keyframe& operator[](int i) const { return _keys.at(static_cast<std::size_t>(i)); }
  // Time of the first and last keys (0 without keys).
  float startTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
  float endTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

 private:
  void Sort();
  float EvaluateInside(float time) const;
  std::vector<Keyframe> _keys;
};

}  // namespace engine
