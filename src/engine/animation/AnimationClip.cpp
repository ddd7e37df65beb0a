/*
 * Builds animation clips and reads their stepped int tracks. The builders return the clip itself
 * so calls can be chained, and setting a curve or int keys again for the same path and property
 * replaces the old track. Int keys and events are put in time order as they enter; the binary
 * search in IntTrack::Evaluate depends on that order.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

int IntTrack::Evaluate(float time) const {
  if (keys.empty()) return 0;
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const std::pair<float, int>& k) { return t < k.first; });
  // Before the first key, that key's value already applies.
  if (it == keys.begin()) return keys.front().second;
  // The search finds the first key later than time, so a key takes effect exactly at its own time.
  return (it - 1)->second;
}

AnimationClip& AnimationClip::SetCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
  for (FloatTrack& t : floatTracks)
    if (t.path == path && t.property == property) {
      t.curve = std::move(curve);
      return *this;
    }
  floatTracks.push_back(FloatTrack{path, property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::SetIntKeys(const std::string& path, const std::string& property,
                                         std::vector<std::pair<float, int>> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (IntTrack& t : intTracks)
    if (t.path == path && t.property == property) {
      t.keys = std::move(keys);
      return *this;
    }
  intTracks.push_back(IntTrack{path, property, std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::SetSpriteFrames(const std::vector<int>& frames, float fps) {
  if (fps <= 0 || frames.empty()) return *this;
  std::vector<std::pair<float, int>> keys;
  for (size_t i = 0; i < frames.size(); ++i) keys.emplace_back(static_cast<float>(i) / fps, frames[i]);
  // Four frames at 8 fps get keys at 0, 0.125, 0.25 and 0.375 and a length of 0.5, which gives the
  // last frame its full share.
  length = static_cast<float>(frames.size()) / fps;
  return SetIntKeys(AnimationProperty::SPRITE_FRAME, std::move(keys));
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(functionName);
  return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
  // Events with equal times keep the order they were added in.
  auto it = std::upper_bound(events.begin(), events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(it, std::move(event));
  return *this;
}

}  // namespace engine
