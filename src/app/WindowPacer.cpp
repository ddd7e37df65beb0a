/*
 * Decides from four timestamps and a redraw flag whether a frame is worth building and how long
 * the loop may sleep. Event and Busy push the idle time back, and IdleRate turns the time since
 * the later of them into a frame rate. ShouldLook and IdleWait both build on that rate, and Looked
 * must follow each frame looked at, or the next one would count as due straight away.
 */
#include "app/WindowPacer.h"

#include <SDL_events.h>

#include <algorithm>

namespace {
// A frame due this soon counts as due: sleeps end a little early or late.
constexpr double DUE_SLACK = 0.002;
}  // namespace

bool WindowPacer::IsPlayerInput(Uint32 type) {
  switch (type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return true;
    default:
      return false;
  }
}

void WindowPacer::Event(const SDL_Event& e, double now) {
  if (IsPlayerInput(e.type)) _lastInput = now;
  // A pad plugged in or pulled out changes what the screen offers: the player is there.
  if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) _lastInput = now;
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
        _redraw = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_ENTER:
        _lastInput = now;  // the player came back to the window
        break;
      default:
        break;
    }
  }
}

double WindowPacer::IdleRate(double now) const {
  if (_everyFrame) return 0;
  const double alone = now - std::max(_lastInput, _lastBusy);
  // The longer limit is tested first, since 25 seconds alone passes both.
  if (alone >= CALM_AFTER_SECONDS) return CALM_FRAMES_PER_SECOND;
  if (alone >= IDLE_AFTER_SECONDS) return IDLE_FRAMES_PER_SECOND;
  return 0;
}

bool WindowPacer::ShouldLook(double now) const {
  const double rate = IdleRate(now);
  if (rate <= 0 || MustDraw(now)) return true;
  // At 10 frames a second a look is due 0.098 seconds after the last one.
  return now - _lastLooked >= 1.0 / rate - DUE_SLACK;
}

void WindowPacer::Looked(double now, bool drawn) {
  _lastLooked = now;
  // A frame looked at but not drawn keeps the redraw request pending.
  if (!drawn) return;
  _lastDrawn = now;
  _redraw = false;
}

double WindowPacer::IdleWait(double now) const {
  const double rate = IdleRate(now);
  if (rate <= 0 || _redraw) return 0;
  const double untilLook = _lastLooked + 1.0 / rate - now;
  const double untilStale = _lastDrawn + STILL_REDRAW_SECONDS - now;
  // An overdue frame gives a negative time, which becomes no wait.
  return std::max(0.0, std::min(untilLook, untilStale));
}
