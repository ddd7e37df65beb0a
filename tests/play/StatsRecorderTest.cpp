#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgressTestSupport.h"
#include "bubble/Bubble.h"
#include "bubble/ShotManager.h"
#include "elements/Gem.h"
#include "elements/WinZone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "play/CurrentLevel.h"
#include "play/StatsRecorder.h"
#include "play/TimerManager.h"
#include "support/PlayHarness.h"

using engine::Vector2;

namespace {

class StatsRecorderTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    TimerManager::Reset();
    StatsRecorder::ResetStats();
    engine::StoredSettings::SetInt(ShotManager::INVERT_KEY, 0);
  }
  void TearDown() override {
    h.reset();
    TimerManager::Reset();
    StatsRecorder::ResetStats();
    ProgressTest::TearDown();
  }
  StatsRecorder* AddRecorder() {
    return engine::GameObject::Create("Stats Recorder")->AddComponent<StatsRecorder>();
  }
  static LevelStats Stored(LevelInfo level, bool challenge = false) {
    std::shared_ptr<LevelProgress> record = ProgressLoaderSaver::GetLevelProgress(level);
    return challenge ? record->levelStatsChallenge : record->levelStats;
  }

  std::unique_ptr<PlayHarness> h;
};

// One life of the bubble driven through the events the recorder listens to, over real frames.
TEST_F(StatsRecorderTest, ARunComesFromOneLifeAndIsMergedIntoTheRecord) {
  AddRecorder();
  CurrentLevel::SetLevel({1, 2});
  CurrentLevel::playType = PlayType::replay;
  LevelStats earlier = Run(30, 31, 5, {false, false, true});
  ProgressLoaderSaver::CompleteLevel({1, 2}, earlier, false);
  RunFrames(10);

  // First life: a shot and two gems, then death.
  Bubble::OnSpawn.Raise();
  EXPECT_EQ(StatsRecorder::previousStats, earlier);
  RunFrames(30);
  Bubble::OnStartShot.Raise({1, 4});
  Gem::OnPickup.Raise(0);
  Gem::OnPickup.Raise(1);
  RunFrames(30);

  // Second life: one shot, one gem, the goal a second after the spawn.
  Bubble::OnSpawn.Raise();
  EXPECT_EQ(StatsRecorder::currentStats.jumps, 0);
  EXPECT_EQ(StatsRecorder::currentStats.CollectedGems(), 0);
  RunFrames(30);
  Bubble::OnStartShot.Raise({0, 5});
  Gem::OnPickup.Raise(1);
  RunFrames(30);
  WinZone::OnPreWinLevel.Raise();

  const LevelStats& run = StatsRecorder::currentStats;
  EXPECT_TRUE(run.isCompleted);
  EXPECT_EQ(run.jumps, 1);
  EXPECT_EQ(run.gems, (std::array<bool, 3>{false, true, false}));
  EXPECT_FALSE(run.superGem);
  EXPECT_NEAR(run.time, 1.0f, 1e-4f);
  EXPECT_NEAR(run.realtime, 1.0f, 1e-4f);
  // The stored record keeps the gem of the earlier run and takes the better values.
  LevelStats stored = Stored({1, 2});
  EXPECT_EQ(stored.gems, (std::array<bool, 3>{false, true, true}));
  EXPECT_EQ(stored.jumps, 1);
  EXPECT_NEAR(stored.time, 1.0f, 1e-4f);
  // The record as it was before this run stays for the completion screen.
  EXPECT_EQ(StatsRecorder::previousStats, earlier);
  // The clocks stopped at the goal.
  EXPECT_TRUE(TimerManager::levelTimerPaused());
  EXPECT_TRUE(TimerManager::globalTimerPaused());
  EXPECT_NEAR(TimerManager::levelTimer(), 1.0f, 1e-4f);
  EXPECT_NEAR(TimerManager::globalTimer(), 2.0f, 1e-4f);
}

struct GemCase {
  std::vector<int> taken;
  bool superGem;
};

class StatsRecorderSuperGem : public StatsRecorderTest, public ::testing::WithParamInterface<GemCase> {};

TEST_P(StatsRecorderSuperGem, TakesAllThreeInOneRun) {
  AddRecorder();
  CurrentLevel::SetLevel({2, 0});
  CurrentLevel::playType = PlayType::replay;
  RunFrames(1);
  Bubble::OnSpawn.Raise();
  for (int id : GetParam().taken) Gem::OnPickup.Raise(id);
  RunFrames(5);
  WinZone::OnPreWinLevel.Raise();
  EXPECT_EQ(StatsRecorder::currentStats.superGem, GetParam().superGem);
  EXPECT_EQ(Stored({2, 0}).superGem, GetParam().superGem);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatsRecorderSuperGem,
                         ::testing::Values(GemCase{{0, 1, 2}, true}, GemCase{{2, 1, 0, 1}, true}, GemCase{{0, 2}, false},
                                           GemCase{{}, false}, GemCase{{1, 1, 1}, false}));

TEST_F(StatsRecorderTest, AChallengeRunGoesToTheChallengeRecord) {
  AddRecorder();
  CurrentLevel::SetLevel({3, 1});
  CurrentLevel::playType = PlayType::challenge;
  LevelStats earlierChallenge = Run(12, 12, 4);
  ProgressLoaderSaver::CompleteLevel({3, 1}, earlierChallenge, true);
  RunFrames(1);
  std::vector<bool> told;
  engine::Subscription s(ProgressLoaderSaver::OnCompleteLevel, [&](LevelInfo level, LevelStats, bool challenge) {
    EXPECT_EQ(level, LevelInfo(3, 1));
    told.push_back(challenge);
  });
  Bubble::OnSpawn.Raise();
  EXPECT_EQ(StatsRecorder::previousStats, earlierChallenge);
  Gem::OnPickup.Raise(2);
  RunFrames(12);
  WinZone::OnPreWinLevel.Raise();
  EXPECT_EQ(told, std::vector<bool>{true});
  EXPECT_EQ(Stored({3, 1}, true).gems, (std::array<bool, 3>{false, false, true}));
  EXPECT_NEAR(Stored({3, 1}, true).time, 0.2f, 1e-4f);
  // The normal record only gets the gem.
  EXPECT_FALSE(Stored({3, 1}).isCompleted);
  EXPECT_EQ(Stored({3, 1}).gems, (std::array<bool, 3>{false, false, true}));
}

TEST_F(StatsRecorderTest, AGemIdOutsideTheLevelIsIgnored) {
  AddRecorder();
  Bubble::OnSpawn.Raise();
  Gem::OnPickup.Raise(3);
  Gem::OnPickup.Raise(-1);
  EXPECT_EQ(StatsRecorder::currentStats.CollectedGems(), 0);
  EXPECT_TRUE(Logged(engine::LogLevel::warning, "Gem id out of range: 3"));
}

TEST_F(StatsRecorderTest, ADisabledRecorderListensToNothing) {
  StatsRecorder* recorder = AddRecorder();
  recorder->SetEnabled(false);
  Bubble::OnSpawn.Raise();
  Bubble::OnStartShot.Raise({1, 1});
  WinZone::OnPreWinLevel.Raise();
  EXPECT_EQ(StatsRecorder::currentStats, LevelStats{});
  EXPECT_TRUE(ProgressLoaderSaver::progress().progresses.empty());
}

// The whole thing for real: the bubble is spat into the level, the player aims (time slows) and
// shoots it down into the goal, whose WinZone raises the event the recorder stores the run on.
TEST_F(StatsRecorderTest, StoresTheRunWhenTheBubbleReachesTheGoal) {
  h = std::make_unique<PlayHarness>(std::vector<std::string>{
      "#########",
      "#.......#",
      "#.......#",
      "#...@...#",
      "#.......#",
      "#.......#",
      "#.......#",
      "#...G...#",
      "#########",
  });
  engine::GameObject* goal = h->BlockAt(h->Find('G'));
  ASSERT_NE(goal, nullptr);
  engine::Transform* receiver = goal->transform().Find("Receiver");
  ASSERT_NE(receiver, nullptr);
  receiver->gameObject().AddComponent<WinZone>();
  AddRecorder();
  CurrentLevel::SetLevel({1, 4});
  CurrentLevel::playType = PlayType::story;
  int wins = 0;
  engine::Subscription s(WinZone::OnPreWinLevel, [&] { ++wins; });
  h->Frames(90);  // goals ignore the bubble in the first second of play

  h->Spawn();
  float realStart = engine::Time::unscaledTime;
  // Aim for half a second of real time (slowed game time), then shoot straight down.
  Vector2 from{270, 600};
  h->PointerDown(from);
  h->Frame();
  for (int i = 1; i <= 30; ++i) {
    h->PointerMove(from + Vector2{0, -6.0f * static_cast<float>(i)});
    h->Frame();
  }
  h->PointerUp(from + Vector2{0, -180});
  ASSERT_GE(h->RunUntil([&] { return wins > 0; }, 300), 0) << "the bubble never reached the goal";
  float realElapsed = engine::Time::unscaledTime - realStart;

  const LevelStats& run = StatsRecorder::currentStats;
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(run.isCompleted);
  EXPECT_EQ(run.jumps, 1);
  EXPECT_LT(run.time, run.realtime - 0.2f);  // the aiming slowed game time down
  EXPECT_NEAR(run.realtime, realElapsed, 0.05f);
  EXPECT_EQ(StatsRecorder::previousStats, LevelStats{});
  LevelStats stored = Stored({1, 4});
  EXPECT_EQ(stored, run);
  EXPECT_NE(Slot(0).find(R"("levelInfo":{"worldNum":1,"levelNum":4},"levelStats":{"isCompleted":true)"),
            std::string::npos);
  EXPECT_NEAR(TimerManager::levelTimer(), run.realtime, 1e-3f);
}

}  // namespace
