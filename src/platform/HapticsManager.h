#pragma once
#include "engine/core/Behaviour.h"
#include "platform/MyHapticTypes.h"

// The one entry point for haptic feedback: spaces repeated cues of one kind, honours the player's
// "haptics" setting (off until turned on), plays the cue on the device and mirrors the light and
// medium ones as rumble on player 0's controller.
class HapticsManager : public engine::Behaviour {
 public:
  static constexpr float IGNORE_TIME = 0.1f;  // seconds between two cues of one kind

  static inline HapticsManager* instance = nullptr;

  float ignoreTime = IGNORE_TIME;
  int enableHaptics = 0;          // 1 = on
  float lastHapticTime = 0;       // unscaled time of the last accepted cue
  MyHapticTypes lastHapticType = MyHapticTypes::Selection;

  void Awake() override;
  void OnDestroy() override;

  void Haptic(MyHapticTypes hapticType);
};
