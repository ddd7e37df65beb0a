/*
 * Feeds SDL events to a ReplayRecorder, checks the segments it builds, and gives the result to a
 * ReplayPlayer to see the same input come out on the same frames. Both sides move on by NewFrame
 * or NextFrame and learn of a level from the start signal, so the order of these calls decides the
 * frame an event belongs to. A replay holds input per level, counted from that level's start, and
 * optionally a whole run counted from the first frame.
 */
#include "app/replay/ReplayRecorder.h"

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "app/ReplayTestSupport.h"
#include "app/replay/ReplayPlayer.h"
#include "engine/core/Random.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/Screen.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"
#include "support/EngineTest.h"

namespace {

// The store callback and the screen size are shared by the process, so each test changes them in
// SetUp and puts them back in TearDown before the engine's own clean-up.
class ReplayRecorderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetSize(540, 960);
    // No save slot is involved: the current level stays in memory.
    _store = std::exchange(CurrentLevel::storeCurrentLevel, nullptr);
  }
  void TearDown() override {
    CurrentLevel::storeCurrentLevel = std::move(_store);
    engine::Screen::ResetToDefaults();
    EngineTest::TearDown();
  }
  // The level flow's signal that a level begins, as InSceneLevel gives it.
  static void StartLevel(LevelInfo level) {
    // The signal carries no level, so the current level must be set before it is raised for
    // listeners to find the new one.
    CurrentLevel::SetLevel(level);
    InSceneLevel::OnStartNewLevel.Raise();
  }

 private:
  std::function<void(LevelInfo)> _store;
};

SDL_Event Make(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Every kind of input the game reads, as SDL delivers it.
std::vector<SDL_Event> EveryKind() {
  // The tests use positions in this list: 8 is the pad axis, 9 the pad button press and 10 the pad
  // button release. Adding a kind before them shifts those numbers.
  std::vector<SDL_Event> out;
  SDL_Event e = Make(SDL_MOUSEMOTION);
  // The relative motion equals the position, as for a first move from (0, 0); playback is expected
  // to give the same values back.
  e.motion.x = 100, e.motion.y = 200, e.motion.xrel = 100, e.motion.yrel = 200;
  out.push_back(e);
  e = Make(SDL_MOUSEBUTTONDOWN);
  e.button.button = SDL_BUTTON_LEFT, e.button.x = 100, e.button.y = 200;
  out.push_back(e);
  e = Make(SDL_MOUSEBUTTONUP);
  // The touch mouse id marks a click that SDL made from a touch, and the mark must survive
  // recording.
  e.button.button = SDL_BUTTON_RIGHT, e.button.x = 110, e.button.y = 190, e.button.which = SDL_TOUCH_MOUSEID;
  out.push_back(e);
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP}) {
    e = Make(type);
    e.tfinger.fingerId = 42, e.tfinger.x = 0.25f, e.tfinger.y = 0.75f, e.tfinger.pressure = 0.5f;
    out.push_back(e);
  }
  e = Make(SDL_KEYDOWN);
  e.key.keysym.sym = SDLK_SPACE;
  out.push_back(e);
  e = Make(SDL_KEYUP);
  e.key.keysym.sym = SDLK_SPACE;
  out.push_back(e);
  e = Make(SDL_CONTROLLERAXISMOTION);
  e.caxis.which = 7, e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX, e.caxis.value = -20000;
  out.push_back(e);
  e = Make(SDL_CONTROLLERBUTTONDOWN);
  // This pad differs from the one that moved its axis, and the release below returns to the first.
  // Ids 7, 9, 7 must therefore become pads 0, 1, 0.
  e.cbutton.which = 9, e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  out.push_back(e);
  e = Make(SDL_CONTROLLERBUTTONUP);
  e.cbutton.which = 7, e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  out.push_back(e);
  return out;
}

TEST_F(ReplayRecorderTest, WhatIsRecordedPlaysBackAsTheSameInput) {
  ReplayFile header;
  header.seed = 5;
  ReplayRecorder recorder(header);
  recorder.NewFrame();
  recorder.Capture(EveryKind()[0]);  // before any level: not kept
  StartLevel(LevelInfo(0, 2));
  // The first call after the start opens frame 0 and the second frame 1, so the events below
  // belong to frame 1 and the segment has two frames.
  recorder.NewFrame();
  recorder.NewFrame();
  for (const SDL_Event& e : EveryKind()) recorder.Capture(e);
  SDL_Event repeat = Make(SDL_KEYDOWN);
  repeat.key.keysym.sym = SDLK_a, repeat.key.repeat = 1;
  recorder.Capture(repeat);  // the game ignores auto-repeat, and so does the recording
  recorder.Capture(Make(SDL_WINDOWEVENT));

  ReplayFile file = recorder.file();
  ASSERT_EQ(file.segments.size(), 1u);
  const ReplaySegment& s = file.segments[0];
  EXPECT_EQ(s.level, LevelInfo(0, 2));
  EXPECT_EQ(s.frames, 2);
  // Eleven events, so neither the repeated key nor the window event was kept.
  ASSERT_EQ(s.events.size(), EveryKind().size());
  for (const ReplayEvent& e : s.events) EXPECT_EQ(e.frame, 1);
  EXPECT_EQ(s.events[8].pad, 0);  // pads are numbered as they first appear
  EXPECT_EQ(s.events[9].pad, 1);
  EXPECT_EQ(s.events[10].pad, 0);

  // Played back: nothing until the level starts, then each event on its frame.
  ReplayPlayer player(*ReplayFile::FromJson(file.ToJson()));
  EXPECT_TRUE(player.NextFrame().empty());
  StartLevel(LevelInfo(0, 2));
  EXPECT_EQ(player.activeLevel(), LevelInfo(0, 2));
  EXPECT_EQ(player.unplayedSegments(), 0);
  // Frame 0 had no input. The next call gives frame 1 with its eleven events, and the one after
  // that is empty again.
  EXPECT_TRUE(player.NextFrame().empty());
  std::vector<SDL_Event> played = player.NextFrame();
  EXPECT_TRUE(player.NextFrame().empty());
  std::vector<SDL_Event> sent = EveryKind();
  ASSERT_EQ(played.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    const SDL_Event &a = sent[i], &b = played[i];
    ASSERT_EQ(a.type, b.type);
    switch (a.type) {
      case SDL_MOUSEMOTION:
        EXPECT_EQ(b.motion.x, a.motion.x);
        EXPECT_EQ(b.motion.y, a.motion.y);
        EXPECT_EQ(b.motion.xrel, a.motion.xrel);
        EXPECT_EQ(b.motion.yrel, a.motion.yrel);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        EXPECT_EQ(b.button.button, a.button.button);
        EXPECT_EQ(b.button.x, a.button.x);
        EXPECT_EQ(b.button.y, a.button.y);
        EXPECT_EQ(b.button.which, a.button.which);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        EXPECT_EQ(b.tfinger.fingerId, a.tfinger.fingerId);
        EXPECT_FLOAT_EQ(b.tfinger.x, a.tfinger.x);
        EXPECT_FLOAT_EQ(b.tfinger.y, a.tfinger.y);
        EXPECT_FLOAT_EQ(b.tfinger.pressure, a.tfinger.pressure);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        EXPECT_EQ(b.key.keysym.sym, a.key.keysym.sym);
        break;
      case SDL_CONTROLLERAXISMOTION:
        EXPECT_EQ(b.caxis.axis, a.caxis.axis);
        EXPECT_EQ(b.caxis.value, a.caxis.value);
        break;
      default:
        // Both pad button events end up here. Their device ids are left out because played pads
        // have ids of their own, compared after the loop.
        EXPECT_EQ(b.cbutton.button, a.cbutton.button);
        break;
    }
  }
  // The recorded pads come back as pads of their own that the game reads.
  EXPECT_EQ(played[8].caxis.which, played[10].cbutton.which);
  EXPECT_NE(played[8].caxis.which, played[9].cbutton.which);
  engine::ControllerPtr pad = engine::InputMap::FindController(played[8].caxis.which);
  ASSERT_TRUE(pad);
  // Opens a new input frame first, so that the press counts as having happened in this frame.
  engine::Input::NewFrame();
  for (const SDL_Event& e : played) engine::Input::HandleEvent(e);
  // -20000 / 32767 is about -0.61.
  EXPECT_NEAR(pad->GetAxis(engine::GamepadAxis::leftX), -20000 / 32767.0f, 1e-3);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  // The finger goes down, moves and lifts within one frame, and must still be seen as one touch.
  EXPECT_EQ(engine::Input::touchCount(), 1);
}

TEST_F(ReplayRecorderTest, EachLevelStartOpensASegmentAndReseedsTheGame) {
  ReplayFile header;
  header.seed = 77;
  ReplayRecorder recorder(header);
  recorder.NewFrame();
  // The generator is put in a different state before each level start, with seed 1 here and seed 2
  // below. Equal first values afterwards show that the start itself reseeds it.
  engine::Random::Seed(1);
  StartLevel(LevelInfo(1, 0));
  float first = engine::Random::value();
  for (int i = 0; i < 3; ++i) recorder.NewFrame();
  SDL_Event key = Make(SDL_KEYDOWN);
  key.key.keysym.sym = SDLK_LEFT;
  recorder.Capture(key);
  engine::Random::Seed(2);
  StartLevel(LevelInfo(1, 1));  // during the fourth frame of 1:0
  EXPECT_EQ(engine::Random::value(), first);
  recorder.NewFrame();
  recorder.Capture(key);
  ReplayFile f = recorder.file();
  ASSERT_EQ(f.segments.size(), 2u);
  EXPECT_EQ(f.segments[0].level, LevelInfo(1, 0));
  EXPECT_EQ(f.segments[0].frames, 3);
  ASSERT_EQ(f.segments[0].events.size(), 1u);
  // Three frames have been opened since the start, numbered 0 to 2, so the key lands on frame 2.
  EXPECT_EQ(f.segments[0].events[0].frame, 2);
  EXPECT_EQ(f.segments[1].level, LevelInfo(1, 1));
  EXPECT_EQ(f.segments[1].frames, 1);
  ASSERT_EQ(f.segments[1].events.size(), 1u);
  // Frame numbers start again from zero with each segment.
  EXPECT_EQ(f.segments[1].events[0].frame, 0);
  EXPECT_EQ(f.segments[1].events[0].key, SDLK_LEFT);
}

TEST_F(ReplayRecorderTest, AWholeRunIsKeptFromTheFirstFrameAndPlaysBackByThatFrame) {
  ReplayFile header;
  header.seed = 31;
  header.run = ReplayRun{};
  header.run->settings = R"({"invert":0})";
  ReplayRecorder recorder(header);
  SDL_Event key = Make(SDL_KEYDOWN);
  key.key.keysym.sym = SDLK_ESCAPE;
  recorder.NewFrame();
  recorder.Capture(key);  // frame 0, before any level: kept for the run only
  // With the first frame, these four and the one after the level start, the run has six frames.
  // The finger event is therefore frame 5 of the run but frame 0 of the level.
  for (int i = 0; i < 4; ++i) recorder.NewFrame();
  StartLevel(LevelInfo(1, 0));
  recorder.NewFrame();
  SDL_Event finger = Make(SDL_FINGERDOWN);
  finger.tfinger.x = 5, finger.tfinger.y = 0.5f, finger.tfinger.pressure = 3;  // a driver's wild values
  recorder.Capture(finger);

  ReplayFile f = recorder.file();
  ASSERT_TRUE(f.run.has_value());
  EXPECT_EQ(f.run->settings, R"({"invert":0})");
  EXPECT_EQ(f.run->frames, 6);
  ASSERT_EQ(f.run->events.size(), 2u);
  EXPECT_EQ(f.run->events[0].frame, 0);
  EXPECT_EQ(f.run->events[0].key, SDLK_ESCAPE);
  EXPECT_EQ(f.run->events[1].frame, 5);
  // The x of 5 is brought down to 2 and the pressure of 3 to 1. Without that the recorder could
  // write a file that its own reader refuses, which the FromJson call below checks.
  EXPECT_FLOAT_EQ(f.run->events[1].x, 2);  // within what a replay reads
  EXPECT_FLOAT_EQ(f.run->events[1].pressure, 1);
  ASSERT_EQ(f.segments.size(), 1u);
  ASSERT_EQ(f.segments[0].events.size(), 1u);
  EXPECT_EQ(f.segments[0].events[0].frame, 0);
  std::string error;
  ASSERT_TRUE(ReplayFile::FromJson(f.ToJson(), &error).has_value()) << error;

  // Played back by the frame from the start, whatever levels start; a level start reseeds the
  // game as the recording did; over a second after the input.
  ReplayPlayer player;
  player.frameLength = 1.0f / 60;
  player.PlayRun(f);
  ASSERT_TRUE(player.playsRun());
  // Unlike a level segment, a run gives its frame 0 input at once, without waiting for a level to
  // start.
  ASSERT_EQ(player.NextFrame().size(), 1u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(player.NextFrame().empty());
  // Seed 1 makes sure that a level start which did not reseed would give a value other than the
  // first one of seed 31.
  engine::Random::Seed(1);
  StartLevel(LevelInfo(0, 1));  // another level than recorded: the run's input does not care
  float reseeded = engine::Random::value();
  engine::Random::Seed(31);
  EXPECT_EQ(engine::Random::value(), reseeded);
  // Frame 4 is empty; the next call plays frame 5, which holds the finger event.
  EXPECT_TRUE(player.NextFrame().empty());
  std::vector<SDL_Event> fifth = player.NextFrame();
  ASSERT_EQ(fifth.size(), 1u);
  EXPECT_EQ(fifth[0].type, SDL_FINGERDOWN);
  // At 1/60 of a second per frame, 59 frames after the last event fall short of a second and the
  // player still runs; the 60th ends it.
  for (int i = 0; i < 59; ++i) {
    EXPECT_EQ(player.outcome(), ReplayPlayer::Outcome::running);
    player.NextFrame();
  }
  EXPECT_EQ(player.outcome(), ReplayPlayer::Outcome::running);
  player.NextFrame();
  EXPECT_EQ(player.outcome(), ReplayPlayer::Outcome::inputEnded);
}

}  // namespace
