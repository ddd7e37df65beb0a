#pragma once
#include <SDL_events.h>

#include "engine/core/Event.h"

namespace engine {

// Whether the application is in the foreground. Paused means minimised, hidden or sent to the
// background by the system (and, with pauseOnFocusLoss, merely unfocused); the game opens its
// pause menu on OnApplicationPause(true).
class AppLifecycle {
 public:
  static bool isPaused() { return _paused; }
  static bool isFocused() { return _focused; }

  // Desktop players expect a game to stop when they switch away from it.
  static inline bool pauseOnFocusLoss = true;

  static inline Event<bool> OnApplicationPause;  // true: paused, false: resumed
  static inline Event<bool> OnApplicationFocus;  // true: focus gained

  // Applies window and application events; returns whether the event was one of them.
  static bool HandleEvent(const SDL_Event& e);
  // Back to a focused, running application, without raising anything.
  static void ResetState();

 private:
  static void Refresh();
  static inline bool _paused = false;
  static inline bool _focused = true;
  static inline bool _minimised = false;
  static inline bool _background = false;
};

}  // namespace engine
