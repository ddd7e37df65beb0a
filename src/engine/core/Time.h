#pragma once
#include <cstdint>

namespace engine {

// The engine's clocks. During physics steps time/deltaTime read the fixed clock, as scripts expect.
struct Time {
  static inline float time = 0;               // game time of this frame (fixed time inside steps)
  static inline float deltaTime = 0;          // game time since the last frame (fixedDeltaTime inside steps)
  static inline float unscaledTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;
  static inline float fixedDeltaTime = 0.02f;
  static inline float fixedTime = 0;
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // longest game step a single frame may take
  static inline std::int64_t frameCount = 0;
  static inline bool inFixedStep = false;
  static inline float realtimeSinceStartup = 0;
  static inline double timeAsDouble = 0;  // the precise clocks behind time and unscaledTime
  static inline double unscaledTimeAsDouble = 0;
  static inline double fixedTimeAsDouble = 0;

  static void Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = realtimeSinceStartup = 0;
    timeAsDouble = unscaledTimeAsDouble = fixedTimeAsDouble = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    inFixedStep = false;
  }
};

}  // namespace engine
