#pragma once
#include <array>

// Every stored setting of the installation, with what a reader takes when the key is absent.
// All are per installation; only the three progress documents belong to a save slot.
struct SettingsKeys {
  // int: the active save slot, 0 to 2.
  static constexpr const char* SAVE_FILE = "SaveFile";
  static constexpr int SAVE_FILE_DEFAULT = 0;
  // string: the compact JSON progress document of slots 0, 1 and 2; empty when absent.
  static constexpr std::array<const char*, 3> PROGRESS = {"Progress", "Progress2", "Progress3"};
  // int: 1 once the one-time merge of challenge gems into the normal records has run.
  static constexpr const char* NEW_CHALLENGE_HEARTS = "NewChallengeHearts";
  static constexpr int NEW_CHALLENGE_HEARTS_DEFAULT = 0;
  // int: 1 when the on-screen timers are shown.
  static constexpr const char* TIMER = "timer";
  static constexpr int TIMER_DEFAULT = 0;
  // float: volume slider values.
  static constexpr const char* MUSIC = "music";
  static constexpr float MUSIC_DEFAULT = 100;
  static constexpr const char* EFFECTS = "effects";
  static constexpr float EFFECTS_DEFAULT = 100;
  // int: inverted aiming. The shot input reads an absent key as -1, the settings toggle as 0.
  static constexpr const char* INVERT = "invert";
  static constexpr int INVERT_DEFAULT_SHOT_INPUT = -1;
  static constexpr int INVERT_DEFAULT_TOGGLE = 0;
  // int: 1 when haptic feedback is on.
  static constexpr const char* HAPTICS = "haptics";
  static constexpr int HAPTICS_DEFAULT = 0;
  // int: how often each reminder was shown.
  static constexpr const char* REMINDER_TOP = "reminderTop";
  static constexpr const char* REMINDER_SPEED = "reminderSpeed";
  static constexpr int REMINDER_DEFAULT = 0;
  // int: the privacy opt-out switch.
  static constexpr const char* FACEBOOK_OPT_OUT = "FacebookOptOut";
  static constexpr int FACEBOOK_OPT_OUT_DEFAULT = 0;
  // string: the chosen language (kept by the localization, not by the settings panel).
  static constexpr const char* LANGUAGE = "language";
};
