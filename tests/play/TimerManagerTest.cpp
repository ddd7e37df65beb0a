/*
 * Checks the two stopwatches of TimerManager, their text formats, the stored on/off switch and the
 * Timer display that follows it. The level timer starts from zero for each life, while the global
 * timer adds up the running stretches. The manager is used through static calls, so its state
 * would outlive a test; the fixture resets it before and after each one. Times are driven by
 * frames, 60 of them making one second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "play/Timer.h"
#include "play/TimerManager.h"
#include "support/EngineTest.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

namespace {

// --- formats -----------------------------------------------------------------------------------

struct FormatCase {
  float time;
  const char* text;
};

class TimeToStringShort : public ::testing::TestWithParam<FormatCase> {};
class TimeToStringLong : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TimeToStringShort, SecondsAndHundredths) {
  EXPECT_EQ(TimerManager::TimeToStringShort(GetParam().time), GetParam().text) << GetParam().time;
}
TEST_P(TimeToStringLong, MinutesSecondsAndHundredths) {
  EXPECT_EQ(TimerManager::TimeToStringLong(GetParam().time), GetParam().text) << GetParam().time;
}

// The short form has one running seconds field, so 61.25 stays 61.25 where the long form gives
// 01:01.25. Zero, negative and NaN inputs share the text 00.00.
INSTANTIATE_TEST_SUITE_P(Cases, TimeToStringShort,
                         ::testing::Values(FormatCase{3.456f, "03.45"},    // hundredths are cut, not rounded
                                           FormatCase{999, "999.00"},     // no cap at two digits
                                           FormatCase{0, "00.00"},
                                           FormatCase{0.999f, "00.99"},
                                           FormatCase{0.07f, "00.07"},
                                           FormatCase{9.5f, "09.50"},
                                           FormatCase{59.999f, "59.99"},
                                           FormatCase{61.25f, "61.25"},   // seconds do not roll over here
                                           FormatCase{-2.5f, "00.00"},    // never a negative display
                                           FormatCase{std::numeric_limits<float>::quiet_NaN(), "00.00"}));

// Infinity has a finite text: 166666 * 60 + 40 is 10,000,000 seconds, the value it is expected to
// be capped to. 599.99f is stored slightly low, at about 599.98999, and still has to show 99
// hundredths, so cutting the exact stored value would give 98.
INSTANTIATE_TEST_SUITE_P(Cases, TimeToStringLong,
                         ::testing::Values(FormatCase{125.5f, "02:05.50"},
                                           FormatCase{3600, "60:00.00"},  // minutes do not roll over into hours
                                           FormatCase{0, "00:00.00"},
                                           FormatCase{59.999f, "00:59.99"},
                                           FormatCase{60, "01:00.00"},    // seconds roll over into minutes
                                           FormatCase{61.25f, "01:01.25"},
                                           FormatCase{599.99f, "09:59.99"},
                                           FormatCase{6000.5f, "100:00.50"},
                                           FormatCase{-1, "00:00.00"},
                                           FormatCase{std::numeric_limits<float>::infinity(), "166666:40.00"}));

// --- the stopwatches ---------------------------------------------------------------------------

class TimerTest : public EngineTest {
 protected:
  // The data directory is redirected before the reload, so the settings are read from the
  // temporary folder and not from the user's own. The timers are reset last, on top of those
  // settings.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Paths::SetUserDataDir(data.path());
    engine::StoredSettings::Reload();
    TimerManager::Reset();
  }
  void TearDown() override {
    TimerManager::Reset();
    EngineTest::TearDown();
  }
  // Frames of real time at a quarter of the game speed, as while aiming.
  void RunSlowed(int frames) {
    engine::Time::timeScale = 0.25f;
    RunFrames(frames);
    // The scale is global, so it goes back to 1 for the frames that follow.
    engine::Time::timeScale = 1;
  }

  // Declared before the temporary folder, so it is constructed first and destroyed last.
  PathsGuard guard;
  TempDir data{"timers"};
};

TEST_F(TimerTest, BothArePausedAtZeroAtStartUp) {
  RunFrames(30);
  EXPECT_TRUE(TimerManager::levelTimerPaused());
  EXPECT_TRUE(TimerManager::globalTimerPaused());
  EXPECT_EQ(TimerManager::levelTimer(), 0);
  EXPECT_EQ(TimerManager::globalTimer(), 0);
}

TEST_F(TimerTest, TheyRunOnUnscaledTime) {
  // Lets 0.2 s pass first, so a timer that counted from the engine's start instead of its own
  // would read 1.2.
  RunFrames(12);
  TimerManager::StartLevelTimer();
  TimerManager::UnpauseGlobalTimer();
  RunSlowed(60);  // one real second, a quarter second of game time
  EXPECT_NEAR(TimerManager::levelTimer(), 1.0f, 1e-4f);
  EXPECT_NEAR(TimerManager::globalTimer(), 1.0f, 1e-4f);
}

TEST_F(TimerTest, TheGlobalTimerSumsTheLivesWithoutThePausesBetween) {
  TimerManager::StartLevelTimer();
  TimerManager::UnpauseGlobalTimer();
  TimerManager::UnpauseGlobalTimer();  // no effect while running
  RunFrames(60);
  TimerManager::PauseGlobalTimer();
  TimerManager::StopLevelTimer();
  // Kept to compare exactly later: a stopped timer must hold its value, not merely stay close to
  // it.
  float level = TimerManager::levelTimer();
  EXPECT_NEAR(level, 1.0f, 1e-4f);
  RunFrames(120);  // between the goal and the next spawn
  TimerManager::PauseGlobalTimer();  // no effect while paused
  EXPECT_EQ(TimerManager::levelTimer(), level);
  EXPECT_NEAR(TimerManager::globalTimer(), 1.0f, 1e-4f);

  // Starting again drops the level timer's old second, so 30 frames give 0.5. The global timer
  // resumes from 1.0 and reaches 1.5, without the two seconds spent paused.
  TimerManager::StartLevelTimer();
  TimerManager::UnpauseGlobalTimer();
  RunFrames(30);
  EXPECT_NEAR(TimerManager::levelTimer(), 0.5f, 1e-4f);
  EXPECT_NEAR(TimerManager::globalTimer(), 1.5f, 1e-4f);

  // The level selection is shown.
  TimerManager::RestartTimer();
  // Frames run after the restart to show that both timers are stopped as well as zeroed.
  RunFrames(30);
  EXPECT_EQ(TimerManager::levelTimer(), 0);
  EXPECT_EQ(TimerManager::globalTimer(), 0);
  EXPECT_TRUE(TimerManager::levelTimerPaused());
  EXPECT_TRUE(TimerManager::globalTimerPaused());
}

TEST_F(TimerTest, TheSwitchIsStoredAndReadAtStartUp) {
  EXPECT_FALSE(TimerManager::enableTimer());
  int told = 0;
  bool last = false;
  engine::Subscription s(TimerManager::OnChangeEnabled, [&](bool on) {
    ++told;
    last = on;
  });
  TimerManager::SetEnabled(true);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(last);
  EXPECT_EQ(engine::StoredSettings::GetInt("timer"), 1);

  // Imitates a new start: state is reset and the settings are reloaded before Init, which has to
  // find the switch in them.
  TimerManager::Reset();
  engine::StoredSettings::Reload();
  TimerManager::Init();
  EXPECT_TRUE(TimerManager::enableTimer());
  TimerManager::SetEnabled(false);
  // The default of 7 would come back if the key were missing, so 0 proves that off is written too.
  EXPECT_EQ(engine::StoredSettings::GetInt("timer", 7), 0);
  // One call for each SetEnabled. Reset and Init raised nothing, and the subscription outlived the
  // reset.
  EXPECT_EQ(told, 2);
  EXPECT_FALSE(last);
}

TEST_F(TimerTest, SwitchingOnZeroesOnlyTheStoppedValues) {
  // A finished life and a running one.
  TimerManager::StartLevelTimer();
  TimerManager::UnpauseGlobalTimer();
  RunFrames(60);
  TimerManager::PauseGlobalTimer();
  TimerManager::StopLevelTimer();
  RunFrames(6);
  // Only the level timer is started again. The global one stays paused at 1.0, so the switch meets
  // one running and one stopped timer.
  TimerManager::StartLevelTimer();
  RunFrames(30);

  TimerManager::SetEnabled(true);
  EXPECT_NEAR(TimerManager::levelTimer(), 0.5f, 1e-4f);  // keeps counting from its start
  EXPECT_EQ(TimerManager::globalTimer(), 0);
  TimerManager::StopLevelTimer();
  // The switch is already on here, yet setting it again still zeroes the level timer, which has
  // now stopped.
  TimerManager::SetEnabled(true);
  EXPECT_EQ(TimerManager::levelTimer(), 0);
}

// --- the display -------------------------------------------------------------------------------

TEST_F(TimerTest, TheDisplayIsShownExactlyWhileTheTimersAreOn) {
  Timer* timer = Timer::Create();
  RunFrames(1);
  ASSERT_TRUE(timer->canvas);
  EXPECT_FALSE(timer->canvas->enabled());

  TimerManager::SetEnabled(true);
  EXPECT_TRUE(timer->canvas->enabled());
  TimerManager::SetEnabled(false);
  EXPECT_FALSE(timer->canvas->enabled());

  // A display made while they are on shows at once, and one enabled again catches up.
  TimerManager::SetEnabled(true);
  Timer* second = Timer::Create();
  EXPECT_TRUE(second->canvas->enabled());
  // While inactive the display misses the change to off, so its canvas must be brought up to date
  // when the object is activated again.
  second->gameObject().SetActive(false);
  TimerManager::SetEnabled(false);
  second->gameObject().SetActive(true);
  EXPECT_FALSE(second->canvas->enabled());
}

TEST_F(TimerTest, TurnedOnMidLevelTheDisplayShowsTheRunningLife) {
  Timer* timer = Timer::Create();
  RunFrames(30);
  TimerManager::StartLevelTimer();
  TimerManager::UnpauseGlobalTimer();
  RunFrames(150);  // 2.5 s into the life
  TimerManager::SetEnabled(true);
  // The texts need a frame to be filled. The timers then stand near 2.52 s, which is why only the
  // whole seconds are compared with fixed text.
  RunFrames(1);
  EXPECT_TRUE(timer->canvas->enabled());
  EXPECT_EQ(timer->levelTimerText->text(), TimerManager::TimeToStringShort(TimerManager::levelTimer()));
  EXPECT_EQ(timer->levelTimerText->text().substr(0, 3), "02.");
  EXPECT_EQ(timer->globalTimerText->text(), TimerManager::TimeToStringLong(TimerManager::globalTimer()));
  EXPECT_EQ(timer->globalTimerText->text().substr(0, 6), "00:02.");

  // Stopped at the goal, the texts stand still.
  TimerManager::PauseGlobalTimer();
  TimerManager::StopLevelTimer();
  // Lets the display draw the final values before they are captured; otherwise the texts could
  // still change once in the frames below.
  RunFrames(1);
  std::string level = timer->levelTimerText->text();
  std::string global = timer->globalTimerText->text();
  RunFrames(60);
  EXPECT_EQ(timer->levelTimerText->text(), level);
  EXPECT_EQ(timer->globalTimerText->text(), global);
}

}  // namespace
