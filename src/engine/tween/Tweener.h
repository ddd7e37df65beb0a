#pragma once
#include <functional>
#include <vector>

#include "engine/core/SmallBlocks.h"
#include "engine/core/SmallFunction.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Up to four floats: a float, a Vector2, a Vector3 or a Color, component by component.
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

// Tweens one property through a getter and a setter, either from its start to an end value or,
// for punches and shakes, through waypoints that are offsets from the start.
class Tweener : public TweenCore {
 public:
  int components = 1;
  // Held in place, with the small-block lists below: tweens start every few frames.
  SmallFunction<TweenValue(), 80> getter;
  SmallFunction<void(const TweenValue&), 80> setter;
  TweenValue start, end, change;
  float duration = 0;
  bool relative = false;
  bool shortestAngle = false;  // first component is an angle in degrees; take the short way round
  bool startTaken = false;     // From() set the start already
  std::vector<TweenValue, SmallBlockAllocator<TweenValue>> waypoints;
  std::vector<float, SmallBlockAllocator<float>> segmentDurations;

  bool isPath() const { return !waypoints.empty(); }
  double Duration() const override { return duration; }

  // Sets the property to the from value now and plays towards the value it had.
  void ApplyFrom(bool isRelative, const TweenValue* fromValue);

 protected:
  void Startup() override;
  void Move(int loop, double from, double to, bool fireCallbacks) override;
  void ApplyStartValue() override { Apply(0, 0); }

 private:
  void Apply(int loop, float t);
};

}  // namespace engine
