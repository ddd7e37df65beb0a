/*
 * Drives one property from a start value to an end value, or along waypoints relative to the
 * start. Startup reads the start through the getter unless ApplyFrom has already fixed it, then
 * Move turns elapsed time into a 0 to 1 fraction and Apply blends the components and calls the
 * setter.
 */
#include "engine/tween/Tweener.h"

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

void Tweener::ApplyFrom(bool isRelative, const TweenValue* fromValue) {
  if (started || isPath() || !getter) return;
  TweenValue current = getter();
  // Without an explicit value the tween's end serves as the from value. With the property at 5 and
  // a relative end of 2, it starts at 7 and plays back to 5.
  TweenValue from = fromValue ? *fromValue : end;
  if (isRelative)
    for (int i = 0; i < components; ++i) from.v[i] += current.v[i];
  start = from;
  end = current;
  // The offset is already added in, so Startup must not add it again.
  relative = false;
  startTaken = true;
  if (!TargetDead() && setter) setter(start);
}

void Tweener::Startup() {
  if (isPath()) {
    if (!startTaken && getter) start = getter();
    return;
  }
  if (!startTaken && getter) start = getter();
  if (relative && !startTaken)
    for (int i = 0; i < components; ++i) end.v[i] += start.v[i];
  for (int i = 0; i < components; ++i) change.v[i] = end.v[i] - start.v[i];
  if (shortestAngle && !relative) {
    // From 350 to 10 degrees the change becomes +20 and the end 370, instead of a turn of -340.
    change.v[0] = Mathf::DeltaAngle(start.v[0], end.v[0]);
    end.v[0] = start.v[0] + change.v[0];
  }
}

void Tweener::Move(int loop, double, double to, bool) {
  // A zero duration counts as finished, which also avoids dividing by zero.
  float t = duration > 0 ? static_cast<float>(to / duration) : 1.0f;
  if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
  Apply(loop, t);
}

void Tweener::Apply(int loop, float t) {
  if (TargetDead() || !setter) return;
  TweenValue out;
  if (isPath()) {
    // Each segment eases on its own from the previous waypoint to the next.
    float time = t * duration, acc = 0;
    size_t n = waypoints.size();
    size_t i = 0;
    while (i + 1 < n && time > acc + segmentDurations[i]) acc += segmentDurations[i++];
    // The search stops at the last segment, so a time rounded past the total still has a valid
    // index.
    float segment = segmentDurations[i];
    float u = segment > 0 ? std::clamp((time - acc) / segment, 0.0f, 1.0f) : 1.0f;
    float e = ease.Evaluate(u, Tween::defaultEase);
    const TweenValue zero{};
    const TweenValue& a = i == 0 ? zero : waypoints[i - 1];
    const TweenValue& b = waypoints[i];
    for (int c = 0; c < components; ++c) out.v[c] = start.v[c] + ((1 - e) * a.v[c] + e * b.v[c]);
  } else {
    float e = ease.Evaluate(t, Tween::defaultEase);
    float k = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    for (int c = 0; c < components; ++c) {
      // Incremental loops stack: start 0 and change 3 make loop 2 run from 6 to 9. The first loop
      // uses end itself, free of rounding from start + change.
      float a = start.v[c] + change.v[c] * k;
      float b = k == 0 ? end.v[c] : start.v[c] + change.v[c] * (k + 1);
      out.v[c] = (1 - e) * a + e * b;
    }
  }
  setter(out);
}

}  // namespace engine
