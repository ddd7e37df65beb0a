#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// The frame loop. One frame: scene loads that were asked for, physics steps (FixedUpdate, the
// physics step, its contacts, sequences waiting for the step), input and pointer notifications,
// Start, Update, tweens and animators, sequences, LateUpdate, the end-of-frame sweep, drawing.
class Engine {
 public:
  // Runs one frame of the given real length (seconds).
  static void Frame(float unscaledDeltaTime);
  // Destroys every scene and object, resets the clocks; hooks stay.
  static void Reset();

  // Subsystems plug in here; the core knows nothing of physics, input or drawing.
  static inline Event<> fixedStepBegin;      // a fixed step starts, before the FixedUpdate pass
  static inline Event<float> physicsStep;     // advance the world by this many seconds, report contacts
  static inline Event<> beforeUpdate;         // input and pointer notifications
  static inline Event<> afterUpdate;          // right after the Update pass: tweens, animators
  static inline Event<> afterFrame;           // drawing
  static inline Event<> onReset;              // subsystems drop their state

  // Longest run of physics steps a single frame may take, so a slow frame cannot spiral.
  static inline int maxStepsPerFrame = 64;
};

}  // namespace engine
