/*
 * Feeds a frame-loop pacer made-up times and checks how often it asks for a look at the screen and
 * how long the loop may sleep in between. Where a case needs an idle pacer, LeftAlone plays the
 * untouched loop first; the test then reports an event, a busy frame or a finished look and reads
 * the answers. The time is an argument of these calls, so an hour of idling takes no real waiting.
 * Looking and drawing are kept apart: a look reported with false found nothing to draw.
 */
#include "app/WindowPacer.h"

#include <gtest/gtest.h>

namespace {

constexpr double START = 100;
// An idle rate of 0 means no limit, so it goes with a wait of 0, and any rate above it means the
// pacer is idling.
constexpr double FULL_RATE = 0;

SDL_Event Of(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}
SDL_Event Window(Uint8 event) {
  SDL_Event e = Of(SDL_WINDOWEVENT);
  e.window.event = event;
  return e;
}

// A pacer whose screen was drawn and then left alone for `alone` seconds, looked at as its idle
// rate asks.
WindowPacer LeftAlone(double alone) {
  WindowPacer p(START, false);
  p.Looked(START, true);
  // No look in this loop counts as a draw, so the last draw stays the one at START. Tests that
  // measure a wait therefore report a fresh draw first.
  for (double t = START; t < START + alone; t += 1.0 / 60.0)
    if (p.ShouldLook(t)) p.Looked(t, false);
  return p;
}

TEST(WindowPacerTest, LeftAloneFramesComeSlowerAndSlower) {
  struct Case {
    double alone;
    double rate;
  };
  // The thresholds are tried 0.1 s to either side; the hour shows that the calm rate is the
  // slowest step.
  const Case cases[] = {
      {1, FULL_RATE},
      {WindowPacer::IDLE_AFTER_SECONDS - 0.1, FULL_RATE},
      {WindowPacer::IDLE_AFTER_SECONDS + 0.1, WindowPacer::IDLE_FRAMES_PER_SECOND},
      {WindowPacer::CALM_AFTER_SECONDS + 0.1, WindowPacer::CALM_FRAMES_PER_SECOND},
      {3600, WindowPacer::CALM_FRAMES_PER_SECOND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alone);
    WindowPacer p = LeftAlone(c.alone);
    const double now = START + c.alone;
    EXPECT_EQ(p.IdleRate(now), c.rate);
    if (c.rate == FULL_RATE) {
      EXPECT_TRUE(p.ShouldLook(now));
      EXPECT_EQ(p.IdleWait(now), 0);
    } else {
      // Just looked at: the loop sleeps until the next idle frame, and no longer.
      p.Looked(now, true);
      EXPECT_FALSE(p.ShouldLook(now + 0.01));
      EXPECT_NEAR(p.IdleWait(now), 1.0 / c.rate, 1e-9);
      // Wait and look have to agree at this very instant, or the loop would wake up and find
      // nothing to do.
      EXPECT_TRUE(p.ShouldLook(now + 1.0 / c.rate));
    }
  }
}

TEST(WindowPacerTest, ThePlayersInputBringsBackEveryFrameAtOnce) {
  const Uint32 inputs[] = {SDL_MOUSEMOTION,         SDL_MOUSEBUTTONDOWN,    SDL_MOUSEBUTTONUP,  SDL_MOUSEWHEEL,
                           SDL_FINGERDOWN,          SDL_FINGERMOTION,       SDL_FINGERUP,       SDL_KEYDOWN,
                           SDL_KEYUP,               SDL_TEXTINPUT,          SDL_CONTROLLERAXISMOTION,
                           SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP, SDL_CONTROLLERDEVICEADDED,
                           SDL_CONTROLLERDEVICEREMOVED};
  for (Uint32 type : inputs) {
    SCOPED_TRACE(type);
    const double now = START + 60;
    WindowPacer p = LeftAlone(60);
    p.Looked(now, true);
    // Proves the pacer is idling, so that the zero wait below can only come from the event.
    ASSERT_GT(p.IdleWait(now), 0);
    p.Event(Of(type), now + 0.001);
    EXPECT_EQ(p.IdleRate(now + 0.001), FULL_RATE);
    EXPECT_EQ(p.IdleWait(now + 0.001), 0);
    EXPECT_TRUE(p.ShouldLook(now + 0.001));
    // And it lasts until the player has been away again.
    EXPECT_EQ(p.IdleRate(now + WindowPacer::IDLE_AFTER_SECONDS - 0.1), FULL_RATE);
  }
  // The player coming back to the window counts as input too.
  for (Uint8 event : {Uint8(SDL_WINDOWEVENT_FOCUS_GAINED), Uint8(SDL_WINDOWEVENT_ENTER)}) {
    // A Uint8 would be printed as a character, hence the int.
    SCOPED_TRACE(int(event));
    WindowPacer p = LeftAlone(60);
    p.Event(Window(event), START + 60);
    EXPECT_EQ(p.IdleRate(START + 60), FULL_RATE);
  }
}

TEST(WindowPacerTest, FramesThatChangeMuchOfTheScreenKeepEveryFrame) {
  WindowPacer p = LeftAlone(60);
  ASSERT_GT(p.IdleRate(START + 60), FULL_RATE);
  // The camera follows the bubble the player let go of long ago.
  p.Busy(START + 60);
  EXPECT_EQ(p.IdleRate(START + 60), FULL_RATE);
  EXPECT_EQ(p.IdleWait(START + 60), 0);
  EXPECT_EQ(p.IdleRate(START + 60 + WindowPacer::IDLE_AFTER_SECONDS - 0.1), FULL_RATE);
  // Once it rests, the idle rate comes back as after input.
  EXPECT_EQ(p.IdleRate(START + 60 + WindowPacer::IDLE_AFTER_SECONDS + 0.1), WindowPacer::IDLE_FRAMES_PER_SECOND);
}

TEST(WindowPacerTest, OtherEventsLeaveTheIdleRate) {
  const SDL_Event others[] = {Of(SDL_USEREVENT), Of(SDL_AUDIODEVICEADDED), Of(SDL_JOYAXISMOTION),
                              Window(SDL_WINDOWEVENT_MOVED), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                              Window(SDL_WINDOWEVENT_LEAVE)};
  for (const SDL_Event& e : others) {
    SCOPED_TRACE(e.type);
    WindowPacer p = LeftAlone(60);
    p.Event(e, START + 60);
    EXPECT_EQ(p.IdleRate(START + 60), WindowPacer::CALM_FRAMES_PER_SECOND);
    // IsPlayerInput sees the type alone, and all window events share one type. It says no even for
    // the kind that carries a focus gain, which Event has to recognise by itself.
    EXPECT_FALSE(WindowPacer::IsPlayerInput(e.type));
  }
}

TEST(WindowPacerTest, AWindowShownUncoveredOrResizedIsDrawnAtOnce) {
  for (Uint8 event : {Uint8(SDL_WINDOWEVENT_EXPOSED), Uint8(SDL_WINDOWEVENT_SHOWN), Uint8(SDL_WINDOWEVENT_SIZE_CHANGED),
                      Uint8(SDL_WINDOWEVENT_RESTORED)}) {
    SCOPED_TRACE(int(event));
    const double now = START + 60;
    WindowPacer p = LeftAlone(60);
    p.Looked(now, true);
    EXPECT_FALSE(p.MustDraw(now + 0.01));
    p.Event(Window(event), now + 0.01);
    EXPECT_TRUE(p.MustDraw(now + 0.01));
    EXPECT_TRUE(p.ShouldLook(now + 0.01));
    EXPECT_EQ(p.IdleWait(now + 0.01), 0);
    // Drawn, it is idle again.
    p.Looked(now + 0.01, true);
    // Such an event buys one frame, not the full rate that input brings: the wait is above zero
    // again straight after the draw.
    EXPECT_FALSE(p.MustDraw(now + 0.02));
    EXPECT_GT(p.IdleWait(now + 0.02), 0);
  }
}

TEST(WindowPacerTest, AStillScreenIsDrawnAgainNowAndThen) {
  WindowPacer p(START, false);
  p.Looked(START, true);
  EXPECT_FALSE(p.MustDraw(START + WindowPacer::STILL_REDRAW_SECONDS - 0.01));
  p.Looked(START + 0.5, false);  // looked at, the same as before: not drawn
  EXPECT_TRUE(p.MustDraw(START + WindowPacer::STILL_REDRAW_SECONDS));
  // Left alone, the loop's sleep ends in time for it.
  WindowPacer idle = LeftAlone(60);
  idle.Looked(START + 60, true);
  EXPECT_LE(idle.IdleWait(START + 60), WindowPacer::STILL_REDRAW_SECONDS);
}

TEST(WindowPacerTest, ReplaysAndRecordingsRunEveryFrame) {
  // With true as the second argument no length of idling slows the pacer, even right after a draw.
  WindowPacer p(START, true);
  p.Looked(START, true);
  for (double alone : {1.0, 10.0, 60.0, 3600.0}) {
    EXPECT_EQ(p.IdleRate(START + alone), FULL_RATE);
    EXPECT_TRUE(p.ShouldLook(START + alone));
    EXPECT_EQ(p.IdleWait(START + alone), 0);
  }
}

}  // namespace
