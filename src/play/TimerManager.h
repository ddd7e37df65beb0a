#pragma once
#include <string>

#include "engine/core/Event.h"

// Two stopwatches shown on screen when the player switches the timers on: the level timer (the
// current life) and the global timer (the lives played since the level selection was last
// shown). Both run on unscaled time, so neither slows with the aiming nor stops in the pause.
// Also the time formats every screen uses. Main thread only.
class TimerManager {
 public:
  // The timers were switched on (true) or off.
  static inline engine::Event<bool> OnChangeEnabled;

  // Reads the stored switch; run once when the game starts (first use does it too).
  static void Init();
  static bool enableTimer();
  // Stores the switch; switching on zeroes the stopped level time and the accumulated global time.
  static void SetEnabled(bool setOn);

  static void StartLevelTimer();
  static void StopLevelTimer();
  // Both timers back to zero and paused (the level selection is shown).
  static void RestartTimer();
  static void PauseGlobalTimer();
  static void UnpauseGlobalTimer();

  static float globalTimer();
  static float levelTimer();
  static bool levelTimerPaused() { return _levelTimerPaused; }
  static bool globalTimerPaused() { return _globalTimerPaused; }

  // "{0:00}.{1:00}": whole seconds and hundredths, both truncated ("03.45", "999.00").
  static std::string TimeToStringShort(float t);
  // "{0:00}:{1:00}.{2:00}": minutes, seconds and hundredths, truncated ("02:05.50", "60:00.00").
  static std::string TimeToStringLong(float t);

  // Back to the start-up state, the switch unread (tests).
  static void Reset();

 private:
  static float Now();

  static inline bool _initialised = false;
  static inline bool _enableTimer = false;
  static inline float _levelStartTime = 0;
  static inline float _savedLevelTime = 0;
  static inline bool _levelTimerPaused = true;
  static inline float _lastGlobalStartTime = 0;
  static inline float _accumulatedGlobalTime = 0;
  static inline bool _globalTimerPaused = true;
};
