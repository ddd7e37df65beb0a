/*
 * Folds SDL window and application events into focus, minimised and background flags, then has
 * Refresh derive the paused state from them. Both events are raised only when their value changes,
 * focus before pause.
 */
#include "engine/input/AppLifecycle.h"

namespace engine {

bool AppLifecycle::HandleEvent(const SDL_Event& e) {
  bool focusChanged = false;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A repeated loss finds _focused already false, so nothing is raised twice.
          focusChanged = _focused;
          _focused = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focusChanged = !_focused;
          _focused = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          _minimised = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          _minimised = false;
          break;
        default:
          return false;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      _background = true;
      break;
    case SDL_APP_WILLENTERFOREGROUND:
      return true;  // wait for "did enter": the app is not drawable yet
    case SDL_APP_DIDENTERFOREGROUND:
      _background = false;
      break;
    default:
      return false;
  }
  if (focusChanged) OnApplicationFocus.Raise(_focused);
  Refresh();
  return true;
}

void AppLifecycle::Refresh() {
  // One cause is enough: regaining focus while still minimised does not resume the game.
  bool paused = _background || _minimised || (pauseOnFocusLoss && !_focused);
  if (paused == _paused) return;
  // Stored before raising, so handlers that read isPaused get the new state.
  _paused = paused;
  OnApplicationPause.Raise(paused);
}

void AppLifecycle::ResetState() {
  _paused = _minimised = _background = false;
  _focused = true;
}

}  // namespace engine
