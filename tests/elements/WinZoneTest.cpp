/*
 * Plays a walled room with two goals, moves the bubble or another body into a goal's trigger and
 * checks when the goal reacts, when the win completes and what makes the goal ready again. A touch
 * raises WinZone::OnPreWinLevel and marks the goal used; OnWinLevel follows after the swallowing
 * and celebration. Two locks are at work: the used mark of a single goal, which a spawn or
 * MarkReady clears, and a pause shared by the goals, which a spawn leaves running. Most tests
 * therefore first run to 1.2 s, past the pause that also covers the start of a run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bubble/Bubble.h"
#include "characters/EmojiSequenceSO.h"
#include "characters/MullooperAnimationController.h"
#include "characters/MullooperController.h"
#include "elements/GoalTestSupport.h"
#include "elements/WinZone.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using engine::Vector2;

namespace {

// Counts both win events from its construction on. The handlers capture this, so the object has to
// stay where it was created. The counters are declared before the subscriptions and so are
// initialised before a handler can write to them.
struct WinCounter {
  int preWins = 0, wins = 0;
  float lastWinTime = -1;
  engine::Subscription pre{WinZone::OnPreWinLevel, [this] { ++preWins; }};
  engine::Subscription win{WinZone::OnWinLevel, [this] {
                             ++wins;
                             lastWinTime = engine::Time::time;
                           }};
};

// The goal's trigger: on the receiving character, a little above the block's bottom.
WinZone* GoalOf(GoalPlay& p, int n = 0) {
  // Each step may come up empty: no such block, no controller below it or no doll yet. The result
  // is then null, which tests can assert on.
  SBlock* goal = p.level.Block('G', n);
  auto* controller = goal ? goal->GetComponentInChildren<MullooperController>() : nullptr;
  return controller && controller->currentDoll() ? controller->currentDoll()->winZone.Get() : nullptr;
}

// Moving a body to this point puts it in the middle of the trigger, which need not be the middle
// of the block.
Vector2 Centre(WinZone* zone) { return zone->transform().position(); }

// True if the switch was set to this value anywhere in the recorded calls, so records from before
// the moment of interest should be cleared first.
bool SwitchSet(const engine::AudioRecorder& audio, const std::string& group, const std::string& value) {
  for (const engine::AudioCall& c : audio.calls())
    if (c.kind == engine::AudioCall::Kind::switchValue && c.name == group && c.value == value) return true;
  return false;
}

}  // namespace

class WinZoneTest : public GoalTest {
 protected:
  // The goals stand three columns apart and '@' is clear of both, so the bubble can touch one
  // without the other and be parked outside both.
  static std::vector<std::string> Room() {
    return {
        "#..........#",
        "#..........#",
        "#.@..G..G..#",
        "############",
    };
  }
};

TEST_F(WinZoneTest, TouchingTheGoalTwiceInOneLifeWinsOnceAndTheWinCompletesTwoSecondsLater) {
  GoalPlay p(Room());
  WinCounter count;
  WinZone* goal = GoalOf(p);
  ASSERT_NE(goal, nullptr);
  p.RunUntilTime(1.2f);
  p.h.Spawn();
  // Dropping the sounds of the start and the spawn lets the exact count of one hit below refer to
  // this touch.
  p.h.ClearRecords();

  p.MoveBubble(Centre(goal));
  // Frames without a physics step see no contact yet.
  ASSERT_GT(p.h.RunUntil([&] { return count.preWins > 0; }, 3), 0);
  // Taken on the frame in which the event came, as the start point for measuring the delay of the
  // win.
  const float touched = engine::Time::time;
  EXPECT_EQ(count.preWins, 1);
  EXPECT_TRUE(goal->isUsed());
  EXPECT_TRUE(p.h.bubble().isWinning());
  EXPECT_TRUE(SwitchSet(p.h.audio, "switch_surface", "mullooper"));
  EXPECT_EQ(p.h.audio.CountEvent("bub_hit_object"), 1u);

  // Swallowed and hidden; brought back into the trigger in the same life, it is ignored.
  p.h.RunUntil([&] { return p.h.bubble().isHidden(); }, 60);
  p.MoveBubble(Centre(goal));
  p.h.Frames(3);
  EXPECT_EQ(count.preWins, 1);

  // 240 frames are four seconds, well above the two expected, so a late win fails on its time and
  // not on this limit.
  p.h.RunUntil([&] { return count.wins > 0; }, 240);
  EXPECT_EQ(count.wins, 1);
  EXPECT_NEAR(count.lastWinTime - touched, WinZone::SUCK_TIME + WinZone::CELEBRATE_TIME, 0.05f);
  // The shared pause is counted from the completed win, not from the touch two seconds earlier.
  EXPECT_FLOAT_EQ(WinZone::lastGlobalActivation(), count.lastWinTime);
  // Two more seconds would be enough for a second win to complete, had the ignored touch started
  // one.
  p.h.Frames(120);
  EXPECT_EQ(count.wins, 1);
  EXPECT_EQ(count.preWins, 1);
}

TEST_F(WinZoneTest, TheGoalFiresTheReceiveAnimationOfTheLevelsSequence) {
  GoalPlay p(Room());
  WinZone* goal = GoalOf(p);
  ASSERT_NE(goal, nullptr);
  ASSERT_TRUE(goal->currentEmojiSequence());
  const std::string reaction = MullooperAnimations::Name(goal->currentEmojiSequence()->deliverReceiveAnimation);
  // The goal touched below is the first, while current() gives the second: it follows the order of
  // setting up, not the touch.
  EXPECT_EQ(WinZone::current(), GoalOf(p, 1)) << "the last goal set up is the level's";
  p.RunUntilTime(1.2f);
  p.h.Spawn();
  p.MoveBubble(Centre(goal));
  p.h.Frames(20);
  // During a cross-fade the old state is still the current one and the reaction is the next, so
  // either place counts.
  EXPECT_TRUE(goal->animator->GetCurrentStateInfo().IsName(reaction) || goal->animator->GetNextStateInfo().IsName(reaction));
}

TEST_F(WinZoneTest, ASecondGoalWithinASecondOfAWinIsIgnoredAndAfterItReacts) {
  GoalPlay p(Room());
  WinCounter count;
  WinZone* first = GoalOf(p, 0);
  WinZone* second = GoalOf(p, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  p.RunUntilTime(1.2f);
  p.h.Spawn();
  p.MoveBubble(Centre(first));
  p.h.RunUntil([&] { return count.wins == 1; }, 240);
  ASSERT_EQ(count.wins, 1);

  // A new life: every goal is fresh, but the global pause still holds.
  p.h.Spawn();
  EXPECT_FALSE(first->isUsed());
  // 20 frames are a third of a second, so this touch lies wholly inside the pause. It must also
  // leave the goal unused, or the later touch would be ignored.
  p.MoveBubble(Centre(second));
  p.h.Frames(20);
  EXPECT_EQ(count.preWins, 1);
  EXPECT_FALSE(second->isUsed());

  // Out and in again once the second has passed.
  p.MoveBubble(p.h.Find('@'));
  p.RunUntilTime(count.lastWinTime + WinZone::GLOBAL_COOLDOWN + 0.05f);
  p.MoveBubble(Centre(second));
  p.h.Frames(2);
  EXPECT_EQ(count.preWins, 2);
  EXPECT_TRUE(second->isUsed());
}

TEST_F(WinZoneTest, NoGoalReactsInTheFirstSecondOfTheRun) {
  GoalPlay p(Room());
  WinCounter count;
  // Guards the premise: if building the level had already used up the pause, the test would show
  // nothing.
  ASSERT_LT(engine::Time::time, WinZone::GLOBAL_COOLDOWN);
  p.h.Spawn();
  p.MoveBubble(Centre(GoalOf(p)));
  p.h.Frames(2);
  EXPECT_EQ(count.preWins, 0);
}

TEST_F(WinZoneTest, OnlyTheBubbleReachesTheGoal) {
  GoalPlay p(Room());
  WinCounter count;
  // Past the opening pause, so the missing reaction can be put down to the body not being the
  // bubble.
  p.RunUntilTime(1.2f);
  engine::GameObject* stone = engine::GameObject::Create("Stone");
  stone->transform().SetPosition(p.h.Find('@'));
  stone->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::kinematicBody);
  stone->AddComponent<engine::CircleCollider2D>(0.3f);
  // One frame outside the trigger, so that the move after it is an entry, just as for the bubble.
  p.h.Frame();
  stone->transform().SetPosition(Centre(GoalOf(p)));
  p.h.Frames(3);
  EXPECT_EQ(count.preWins, 0);
  EXPECT_FALSE(GoalOf(p)->isUsed());
}

TEST_F(WinZoneTest, ASpawnOrANewSectionReadyClearsAUsedGoal) {
  GoalPlay p(Room());
  WinCounter count;
  WinZone* goal = GoalOf(p);
  p.RunUntilTime(1.2f);
  p.h.Spawn();
  p.MoveBubble(Centre(goal));
  // Two frames are enough for the touch but far from the two seconds of a win, so the spawn comes
  // in the middle of it.
  p.h.Frames(2);
  ASSERT_TRUE(goal->isUsed());
  p.h.Spawn();
  EXPECT_FALSE(goal->isUsed());

  p.h.Frames(2);  // out of the trigger for a physics step, so the next touch is a new one
  // No win has completed yet, so the shared pause does not stand in the way of this second touch.
  p.MoveBubble(Centre(goal));
  p.h.RunUntil([&] { return count.wins == 1; }, 240);
  ASSERT_TRUE(goal->isUsed());
  // The completed win leaves the goal used; it is the section's ready call that frees it, without
  // a spawn.
  p.level.Block('G')->MarkReady();
  EXPECT_FALSE(goal->isUsed());
}
