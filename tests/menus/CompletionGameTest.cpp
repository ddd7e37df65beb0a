/*
 * Wins a level in the running game and checks the panel of the "Complete" scene that follows: its
 * texts, gem sprites, record marks, badges and the button that takes the focus. The tests share
 * one path: Win starts a level and puts the bubble on the goal, then the test settles in
 * "Complete" and, where it needs the finished panel, waits until the display is revealed. The
 * numbers come from static state in CurrentLevel and StatsRecorder. A test that wants its own
 * stats or level slice therefore sets them after Win and before it settles in "Complete".
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "MenuGameSupport.h"
#include "bubble/Bubble.h"
#include "bubble/ShotTimeManager.h"
#include "elements/WinZone.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/CompletionStatsDisplay.h"
#include "menus/PauseAnimation.h"
#include "play/CurrentLevel.h"
#include "play/LevelProgress.h"
#include "play/StatsRecorder.h"
#include "play/TimerManager.h"

using namespace engine;

namespace {

constexpr LevelInfo FIRST_LEVEL{1, 0};

// The super gem is derived, not passed in: {true, true, true} sets it, {true, true, false} does
// not.
LevelStats Stats(bool completed, float time, float realtime, int jumps, std::array<bool, 3> gems) {
  LevelStats s;
  s.isCompleted = completed;
  s.time = time;
  s.realtime = realtime;
  s.jumps = jumps;
  s.gems = gems;
  s.superGem = gems[0] && gems[1] && gems[2];
  return s;
}

class CompletionGameTest : public MenuGameTest {
 public:
  // Plays the level in that mode and lets the bubble reach the goal.
  void Win(LevelInfo level, PlayType type) {
    StartLevel(level, type);
    ASSERT_TRUE(SettleIn("LevelBase"));
    // The bubble has to exist, be visible and be alive before it can be moved onto the goal.
    ASSERT_TRUE(RunUntil([] { return Bubble::instance && !Bubble::instance->isHidden() && !Bubble::instance->isDead(); }, 600));
    ASSERT_NE(WinZone::current(), nullptr);
    // No shot is aimed: the bubble is spawned at the goal's own position, so the win doesn't
    // depend on the level's layout.
    Bubble::instance->Spawn(WinZone::current()->transform().position());
    // Returns while the bubble is still winning, which leaves the caller time to change the stats
    // or the slice.
    ASSERT_TRUE(RunUntil([] { return Bubble::instance->isWinning(); }, 120));
  }
  CompletionStatsDisplay* Display() { return FindComponent<CompletionStatsDisplay>("Panel", "Complete"); }
  // Can be polled while scenes change: the scene name and the null check come before the display
  // is asked.
  bool Revealed() {
    CompletionStatsDisplay* d = Display();
    return Current() == "Complete" && d && d->isRevealed();
  }
  // A missing image counts as not shown, so EXPECT_FALSE(Shown(...)) also passes for null.
  static bool Shown(ui::Image* image) { return image && image->enabled() && image->gameObject().activeInHierarchy(); }
};

TEST_F(CompletionGameTest, AFirstWinShowsEveryMarkAndTheRichTextStats) {
  // Created before the win so that the panel's sounds are among its events.
  AudioRecorder recorder;
  Win(FIRST_LEVEL, PlayType::replay);
  ASSERT_TRUE(SettleIn("Complete"));
  ASSERT_TRUE(RunUntil([&] { return Revealed(); }, 300));
  CompletionStatsDisplay* d = Display();
  const LevelStats& run = d->currentStats();
  ASSERT_TRUE(run.isCompleted);
  EXPECT_FALSE(d->previousStats().isCompleted);
  // The run is the stored best: both sides of each text are the run's.
  const std::string time = TimerManager::TimeToStringShort(run.time);
  EXPECT_EQ(d->timeText->text(),
            time + "<color=#53B2FF> /</color> <size=60><color=#FDF992>" + time + "</color></size>");
  // Level 1:0's par is one shot.
  EXPECT_EQ(d->jumpText->text(), std::to_string(run.jumps) + "<color=#53B2FF> /</color> <size=60><color=#FDF992>" +
                                     std::to_string(run.jumps) + "</color></size> <size=60><color=#53B2FF>par 1</color></size>");
  EXPECT_TRUE(Shown(d->realtimeImage.Get()));
  EXPECT_EQ(d->realtimeImage->sprite, d->bestRealtimeSprite);
  EXPECT_TRUE(Shown(d->jumpImage.Get()));  // fewer than the fresh 999
  EXPECT_EQ(d->jumpImage->sprite, d->bestJumpsSprite);
  for (Ref<ui::Image>& badge : d->challangeImages) EXPECT_FALSE(Shown(badge.Get()));
  // Each matching event adds one. A run without gems must give 2 pops, one with all three gems 5.
  int pops = 0;
  for (const std::string& e : recorder.Events()) pops += e == "heart_count";
  EXPECT_EQ(pops, run.CollectedGems() + 2);
  // Level 1 of world 1 has a next level: it takes the focus.
  EXPECT_TRUE(d->nextLevelButton->IsInteractable());
  EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), &d->nextLevelButton->gameObject());
  // The title counts from one while levelNum counts from zero, so level 0 reads "Level 1".
  EXPECT_EQ(FindComponent<ui::Text>("Title", "Complete")->text(), "Level 1");
  Frames(30);
  MaybeSaveShot("complete_first");
}

// The marks of a run against what was stored before it; the run's stats are set while the
// bubble sits in the goal, before the panel reads them.
struct MarkCase {
  // Also becomes the test's name suffix, so it must be unique and made of letters and digits.
  const char* name;
  PlayType playType;
  LevelStats before;
  LevelStats run;
  std::array<const char*, 3> gems;  // "none", "before", "run", "super"
  bool realtimeMark;
  bool jumpsMark;
};

class CompletionMarkTest : public CompletionGameTest, public testing::WithParamInterface<MarkCase> {};

TEST_P(CompletionMarkTest, MarksFollowTheStoredBest) {
  const MarkCase& c = GetParam();
  Win(FIRST_LEVEL, c.playType);
  // Has to be a reference: the two lines below write into the level's stored stats, not into a
  // copy.
  LevelStats& stored = CurrentLevel::currentStats();
  stored = c.before;
  stored.UpdateStats(c.run);
  StatsRecorder::previousStats = c.before;
  StatsRecorder::currentStats = c.run;
  ASSERT_TRUE(SettleIn("Complete"));
  ASSERT_TRUE(RunUntil([&] { return Revealed(); }, 300));
  CompletionStatsDisplay* d = Display();
  for (int i = 0; i < 3; ++i) {
    std::string want = c.gems[static_cast<size_t>(i)];
    // Any word other than the first three selects the super sprite, so a misspelt entry in the
    // table would expect gemSuper.
    SpritePtr expected = want == "none"     ? d->gemNotCaptured
                         : want == "before" ? d->gemPreviouslyCaptured
                         : want == "run"    ? d->gemCaptured
                                            : d->gemSuper;
    EXPECT_EQ(d->gemImages[static_cast<size_t>(i)]->sprite, expected) << "gem " << i << " should be " << want;
  }
  EXPECT_EQ(Shown(d->realtimeImage.Get()), c.realtimeMark);
  EXPECT_EQ(Shown(d->jumpImage.Get()), c.jumpsMark);
  // The plain time gets no mark in any case, not even in "record", where it drops from 9 to 7.
  EXPECT_FALSE(Shown(d->timeImage.Get()));
  bool challenge = c.playType == PlayType::challenge;
  // With an empty list the loop below would check nothing and still pass.
  ASSERT_FALSE(d->challangeImages.empty());
  for (Ref<ui::Image>& badge : d->challangeImages) EXPECT_EQ(Shown(badge.Get()), challenge);
  // The name is a C string; without the conversion == would compare pointers.
  if (std::string(c.name) == "record") {
    Frames(30);
    MaybeSaveShot("complete_record");
  }
}

const LevelStats FRESH{};

// The cases pin down ties. In "sameRealtime" a realtime of 6 against 6 earns the mark, but 3 jumps
// against 3 do not: jumps must be strictly fewer. "moreShots" is worse in both (7 against 5, 4
// against 2) and gets neither, "record" is better in both. For gems, one held before and taken
// again counts as the run's, as the first gem of "record" shows; one held before but missed stays
// "before".
INSTANTIATE_TEST_SUITE_P(
    Runs, CompletionMarkTest,
    testing::Values(
        MarkCase{"first", PlayType::replay, FRESH, Stats(true, 8.5f, 9.25f, 3, {true, true, true}),
                 {"super", "super", "super"}, true, true},
        MarkCase{"moreShots", PlayType::replay, Stats(true, 4, 5, 2, {true, false, false}),
                 Stats(true, 6, 7, 4, {false, true, false}), {"before", "run", "none"}, false, false},
        MarkCase{"sameRealtime", PlayType::replay, Stats(true, 4, 6, 3, {false, false, false}),
                 Stats(true, 5, 6, 3, {false, false, true}), {"none", "none", "run"}, true, false},
        MarkCase{"record", PlayType::challenge, Stats(true, 9, 11, 6, {true, false, false}),
                 Stats(true, 7, 8.5f, 4, {true, true, false}), {"run", "run", "none"}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompletionGameTest, OnTheSlicesLastLevelThereIsNoNextLevel) {
  LevelSlice slice;
  slice.worlds = {1};
  slice.numLevelsInWorld = 100;
  LevelInfo last = FIRST_LEVEL;
  StartLevel(FIRST_LEVEL);  // loads the registry
  // Finds the highest level number of world 1. If there were none above 0, last would stay the
  // first level and the assertion below would stop the test.
  for (LevelInfo l : BlueprintHolder::loadedLevels())
    if (l.worldNum == 1 && l.levelNum > last.levelNum) last = l;
  ASSERT_GT(last.levelNum, 0);
  Win(last, PlayType::replay);
  // Set before the panel opens, so that the slice ends at the level just won.
  CurrentLevel::SetLevelSlice(slice);
  ASSERT_TRUE(SettleIn("Complete"));
  CompletionStatsDisplay* d = Display();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->nextLevelButton->IsInteractable());
  // The focus goes where a press leads on.
  EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), &d->replayButton->gameObject());
}

TEST_F(CompletionGameTest, ReplayRespawnsInTheSameLevelAndNextMovesOn) {
  Win(FIRST_LEVEL, PlayType::replay);
  ASSERT_TRUE(SettleIn("Complete"));
  ASSERT_TRUE(RunUntil([&] { return Revealed(); }, 300));
  ASSERT_TRUE(Tap("Complete/Replay", "Complete"));
  ASSERT_TRUE(RunUntil([&] { return Current() == "LevelBase" && Settled(); }, 300));
  EXPECT_EQ(SceneManager::GetSceneByName("Complete"), nullptr);
  // Waiting for isWinning to clear tells the respawned bubble from the one that has just won.
  ASSERT_TRUE(RunUntil([] { return Bubble::instance && !Bubble::instance->isHidden() && !Bubble::instance->isWinning(); }, 600));
  EXPECT_EQ(CurrentLevel::levelInfo(), FIRST_LEVEL);

  // Moves the bubble directly instead of calling Win, which would start the level afresh and
  // bypass the replay under test.
  Bubble::instance->Spawn(WinZone::current()->transform().position());
  ASSERT_TRUE(SettleIn("Complete"));
  ASSERT_TRUE(RunUntil([&] { return Revealed(); }, 300));
  ASSERT_TRUE(Tap("Complete/Next", "Complete"));
  ASSERT_TRUE(RunUntil([&] { return Current() == "LevelBase" && Settled(); }, 300));
  EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 1}));
  ASSERT_TRUE(RunUntil([] { return Bubble::instance && !Bubble::instance->isHidden() && !Bubble::instance->isWinning(); }, 900));
}

}  // namespace
