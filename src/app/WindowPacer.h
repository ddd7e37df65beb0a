#pragma once
#include <SDL_events.h>

// When the window's frames are drawn, and how long the loop may sleep between them. While the
// player is at the controls every frame is looked at (and drawn when it differs from the last
// one). Left alone, the screen's idle motion (a pulsing button, drifting bubbles, blinking faces)
// is run and drawn at a low rate, and the loop sleeps until the next idle frame is due or an
// event comes, so that a menu nobody touches costs little; the player's next input brings back
// every frame at once. Replays and recordings run every frame (their frames are the input's).
// Times are seconds of one steady clock.
class WindowPacer {
 public:
  // A still screen is drawn again at this rate only (a safety net; a change draws at once).
  static constexpr double STILL_REDRAW_SECONDS = 1.0;
  // Left alone this long, frames come at IDLE_FRAMES_PER_SECOND...
  static constexpr double IDLE_AFTER_SECONDS = 5.0;
  static constexpr double IDLE_FRAMES_PER_SECOND = 10.0;
  // ...and after this long at CALM_FRAMES_PER_SECOND.
  static constexpr double CALM_AFTER_SECONDS = 20.0;
  static constexpr double CALM_FRAMES_PER_SECOND = 6.0;

  // everyFrame: a replay or a recording, which never goes idle.
  WindowPacer(double now, bool everyFrame) : _everyFrame(everyFrame), _lastInput(now), _lastBusy(now), _lastDrawn(now), _lastLooked(now) {}

  // An SDL event the player makes (pointer, touch, keys, text, pad).
  static bool IsPlayerInput(Uint32 type);
  // Every event of a frame comes through here: the player's input ends the idle time, a window
  // shown, uncovered, resized or restored is drawn next frame whatever it shows.
  void Event(const SDL_Event& e, double now);

  // At the end of a frame: whether to look at it (build it, and draw it if it changed), and
  // whether it must be drawn even if it did not change.
  bool ShouldLook(double now) const;
  bool MustDraw(double now) const { return _redraw || now - _lastDrawn >= STILL_REDRAW_SECONDS; }
  // The frame was looked at, and drawn or not.
  void Looked(double now, bool drawn);
  // A drawn frame changed much of the screen (the camera following the bubble, a level sliding
  // in): that is play going on, not idle motion, and it keeps every frame as input does.
  void Busy(double now) { _lastBusy = now; }
  // Share of the screen a drawn frame changes from which it counts as busy.
  static constexpr double BUSY_SHARE = 1.0 / 3.0;

  // How long the loop may sleep for input before its next frame: 0 while frames come at the
  // display's rate.
  double IdleWait(double now) const;
  // Frames a second now: 0 for every frame.
  double IdleRate(double now) const;

 private:
  bool _everyFrame;
  bool _redraw = true;
  double _lastInput, _lastBusy, _lastDrawn, _lastLooked;
};
