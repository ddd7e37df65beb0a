#pragma once
#include <functional>

class LevelSection;

// Where the bubble reaches the level play code, which plugs in here once it exists (the level
// scene's or the editor's generator). Unset hooks mean: nothing to reset, no reminders.
struct BubbleHooks {
  // The section every spawn resets: the level scene's current one, else the editor's.
  static inline std::function<LevelSection*()> currentSection;
  // The death reminders apply: the reminder exists, the level is in world 1 and play is story.
  static inline std::function<bool()> remindersApply;
  static inline std::function<void()> activateTopReminder;
  static inline std::function<void()> activateSpeedReminder;
};
