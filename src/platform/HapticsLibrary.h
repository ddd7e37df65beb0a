#pragma once
#include "platform/MyHapticTypes.h"

// The device's haptics. On desktop machines that is the rumble of the controller the player used
// last (when it can rumble); anything else has no haptics and the cue goes nowhere.
class HapticsLibrary {
 public:
  // One cue of the kind. allowFallback: play a plain vibration where the device has nothing
  // finer (there is no such vibration on desktop).
  static void Play(MyHapticTypes kind, bool allowFallback);

  // Cues received since start (or the last engine reset), for diagnostics and tests.
  static int cuesReceived() { return _cuesReceived; }
  static MyHapticTypes lastCue() { return _lastCue; }

  // Rumble of each kind on a controller: level of both motors and seconds.
  struct Pulse {
    float level;
    float seconds;
  };
  static Pulse PulseFor(MyHapticTypes kind);

 private:
  static void EnsureResetHook();
  static inline int _cuesReceived = 0;
  static inline MyHapticTypes _lastCue = MyHapticTypes::None;
};
