#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

// Property names the animator writes on transforms itself (local values of the object, or of
// the child at a track's path). Any other name is looked up in the animator's bindings.
struct AnimationProperty {
  static constexpr const char* POSITION_X = "localPosition.x";
  static constexpr const char* POSITION_Y = "localPosition.y";
  static constexpr const char* ROTATION = "localRotation";
  static constexpr const char* SCALE_X = "localScale.x";
  static constexpr const char* SCALE_Y = "localScale.y";
  // The usual int track: which frame of a sprite sheet shows (bound by the renderer side).
  static constexpr const char* SPRITE_FRAME = "sprite";
};

// A named moment of a clip that calls the animator's handlers of that name.
struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string functionName;
  float floatParameter = 0;
  int intParameter = 0;
  std::string stringParameter;
};

// A float property along a curve over clip time.
struct FloatTrack {
  std::string path;  // child path from the animator's object ("" for the object itself)
  std::string property;
  AnimationCurve curve;
};

// A stepped int property: each key holds until the next one.
struct IntTrack {
  std::string path;
  std::string property;
  std::vector<std::pair<float, int>> keys;  // (time, value), sorted by time
  int Evaluate(float time) const;
};

// One animation: its length, whether it loops, and what it changes over that time.
class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop) : name(std::move(name)), length(length), loop(loop) {}

  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<FloatTrack> floatTracks;
  std::vector<IntTrack> intTracks;
  std::vector<AnimationEvent> events;  // kept sorted by time

  AnimationClip& SetCurve(const std::string& property, AnimationCurve curve) { return SetCurve("", property, std::move(curve)); }
  AnimationClip& SetCurve(const std::string& path, const std::string& property, AnimationCurve curve);
  AnimationClip& SetIntKeys(const std::string& property, std::vector<std::pair<float, int>> keys) {
    return SetIntKeys("", property, std::move(keys));
  }
  AnimationClip& SetIntKeys(const std::string& path, const std::string& property,
                            std::vector<std::pair<float, int>> keys);
  // Sprite frames shown one after another at fps; sets the length to frames / fps.
  AnimationClip& SetSpriteFrames(const std::vector<int>& frames, float fps);
  AnimationClip& AddEvent(float time, std::string functionName);
  AnimationClip& AddEvent(AnimationEvent event);
};

}  // namespace engine
