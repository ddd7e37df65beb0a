/*
 * Checks that pausing stops a running level and that leaving the pause sets it going again.
 * PlayLevel brings the game to the point where the bubble can be aimed; a test then opens the
 * pause, waits for PauseShown and looks at the time scale and the damped sound. BackInLevel waits
 * for the return. The waits matter because the panel and the scene changes take several frames,
 * and input sent earlier could meet a screen still on its way.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MenuGameSupport.h"
#include "bubble/ShotTimeManager.h"
#include "bubble/Bubble.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Time.h"
#include "engine/input/Controller.h"
#include "menus/PauseAnimation.h"
#include "play/CurrentLevel.h"

using namespace engine;

namespace {

// Worlds count from 1 and levels from 0.
constexpr LevelInfo FIRST_LEVEL{1, 0};

class PauseGameTest : public MenuGameTest {
 public:
  // The level is playing: the pause button can be pressed.
  void PlayLevel() {
    StartLevel(FIRST_LEVEL);
    ASSERT_TRUE(SettleIn("LevelBase"));
    // The shooter has spat the bubble: aiming is possible.
    ASSERT_TRUE(RunUntil([] { return Bubble::instance && !Bubble::instance->isHidden() && ShotTimeManager::instance; }, 600));
    // A little more time for the level to come to rest before the first input.
    Frames(30);
  }
  bool PauseShown() {
    // Null while the panel is missing or inactive, which the check below allows for. The panel
    // must also have finished appearing, not just exist.
    PauseAnimation* panel = FindComponent<PauseAnimation>("Panel", "Settings");
    return Current() == "Settings" && Settled() && panel && panel->hasAppeared();
  }
  bool BackInLevel() { return RunUntil([&] { return Current() == "LevelBase" && Settled(); }, 300); }
};

TEST_F(PauseGameTest, ThePauseButtonOpensThePanelOverTheStoppedLevel) {
  PlayLevel();
  ASSERT_TRUE(Tap("Pause", "Level"));
  ASSERT_TRUE(RunUntil([&] { return PauseShown(); }, 300));
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(AudioEngine::GetState("state_damp"), "true");
  Frames(10);
  MaybeSaveShot("pause");
}

// Every way into the pause from the level, and every way back out of it, ends on a shown,
// settled screen with time running again.
struct Way {
  const char* name;
  // Gets the fixture as a parameter, since the functions capture nothing. They call its helpers
  // through a PauseGameTest reference, which is why those members are public.
  std::function<void(PauseGameTest&)> act;
};

TEST_F(PauseGameTest, EveryWayInAndOutOfThePauseWorks) {
  const Way in[] = {
      {"pause button", [](PauseGameTest& t) { ASSERT_TRUE(t.Tap("Pause", "Level")); }},
      {"escape", [](PauseGameTest& t) { t.KeyTap(SDLK_ESCAPE); }},
      {"pad start", [](PauseGameTest& t) { t.PadTap(GamepadButton::start); }},
      {"focus loss", [](PauseGameTest& t) { t.FocusLost(); }},
  };
  // The background point is 20 pixels from the left and bottom edges of the 540 x 960 window. The
  // upward drag starts to the left of and above the middle of the music row.
  const Way out[] = {
      {"resume button", [](PauseGameTest& t) { ASSERT_TRUE(t.Tap("Pause/Resume", "Settings")); }},
      {"escape", [](PauseGameTest& t) { t.KeyTap(SDLK_ESCAPE); }},
      {"pad start", [](PauseGameTest& t) { t.PadTap(GamepadButton::start); }},
      {"background", [](PauseGameTest& t) { t.Press({20, 940});
         t.Release({20, 940}); }},
      {"drag up", [](PauseGameTest& t) {
         GameObject* title = t.Find("Settings/Music row", "Settings");
         ASSERT_NE(title, nullptr);
         t.Drag(t.WindowPoint(*title, {-180, 60}), {0, -160});
       }},
  };
  // Called once for all 4 x 5 = 20 pairs, so anything one pair leaves behind shows up in the pairs
  // after it.
  PlayLevel();
  for (const Way& w : in)
    for (const Way& o : out) {
      SCOPED_TRACE(std::string(w.name) + " then " + o.name);
      w.act(*this);
      ASSERT_TRUE(RunUntil([&] { return PauseShown(); }, 300));
      EXPECT_EQ(Time::timeScale, 0);
      EXPECT_EQ(AudioEngine::GetState("state_damp"), "true");
      o.act(*this);
      ASSERT_TRUE(BackInLevel());
      // Find passes over inactive objects, so this holds whether the panel was destroyed or just
      // hidden.
      EXPECT_EQ(Find("Panel", "Settings"), nullptr);
      EXPECT_EQ(Time::timeScale, 1);
      EXPECT_EQ(AudioEngine::GetState("state_damp"), "false");
      Frames(5);
    }
}

TEST_F(PauseGameTest, DraggingThePanelDownwardsKeepsThePause) {
  PlayLevel();
  KeyTap(SDLK_ESCAPE);
  ASSERT_TRUE(RunUntil([&] { return PauseShown(); }, 300));
  GameObject* music = Find("Settings/Music row", "Settings");
  ASSERT_NE(music, nullptr);
  Drag(WindowPoint(*music, {-180, 60}), {0, 160});
  // Gives the panel time to close if the drag had set that off, before checking that the pause
  // still stands.
  Frames(60);
  EXPECT_TRUE(PauseShown());
  EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(PauseGameTest, PausingWhileAimingStopsTimeAndLeavingRestoresIt) {
  PlayLevel();
  Vector2 at{WIDTH / 2.0f, HEIGHT * 0.7f};
  Press(at);
  for (int i = 1; i <= 10; ++i) {
    // Ten moves of 4 right and 6 down end at (+40, +60), the point where the button is released
    // later.
    loop.Queue(Mouse(SDL_MOUSEMOTION, {at.x + 4.0f * i, at.y + 6.0f * i}));
    loop.Frame();
  }
  ASSERT_LT(Time::timeScale, 1);  // aiming slows time
  // Strictly between 0 and 1: the shot is being aimed and the game is not yet paused, which the
  // rest of the test depends on.
  ASSERT_GT(Time::timeScale, 0);
  KeyTap(SDLK_ESCAPE);
  ASSERT_TRUE(RunUntil([&] { return PauseShown(); }, 300));
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(AudioEngine::GetState("state_damp"), "true");
  // The button was held down through the pausing and is let go while paused. Time must then return
  // to 1, not to the slowed value from aiming.
  Release({at.x + 40, at.y + 60});
  KeyTap(SDLK_ESCAPE);
  ASSERT_TRUE(BackInLevel());
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(AudioEngine::GetState("state_damp"), "false");
}

}  // namespace
