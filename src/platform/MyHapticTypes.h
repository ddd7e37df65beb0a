#pragma once

// Kinds of haptic cue; the numbers are the haptics library's own and are passed through unchanged.
enum class MyHapticTypes {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  None = 7,
};

inline bool IsValidHapticType(MyHapticTypes t) {
  return static_cast<int>(t) >= 0 && static_cast<int>(t) <= static_cast<int>(MyHapticTypes::None);
}
