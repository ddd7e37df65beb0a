#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bubble/Bubble.h"
#include "bubble/BubbleTemplate.h"
#include "bubble/ShotManager.h"
#include "bubble/ShotTemplate.h"
#include "bubble/ShotTimeManager.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/SBlock.h"
#include "platform/Audio.h"
#include "support/EngineTest.h"
#include "support/PlayHarness.h"

using engine::Vector2;

class BubbleLifeCycle : public EngineTest {
 protected:
  static std::vector<std::string> Room() {
    return {
        "#.......#",
        "#.......#",
        "#...@...#",
        "#.......#",
        "#XXX....#",
        "#########",
    };
  }
};

TEST_F(BubbleLifeCycle, TheBubbleStartsHiddenAndItsFirstHideAwayLeavesWater) {
  engine::GameObject::Create("Audio")->AddComponent<Audio>();
  engine::AudioRecorder audio;
  int hidden = 0;
  engine::Subscription s(Bubble::OnHideAway, [&] { ++hidden; });
  Bubble* b = BubbleTemplate::Create();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Bubble::instance, b);
  EXPECT_TRUE(b->isHidden());
  EXPECT_EQ(hidden, 1);
  // It never was in water, yet the sound and the state say it left it.
  EXPECT_EQ(audio.CountEvent("bub_water_out"), 1u);
  bool stateFalse = false;
  for (const engine::AudioCall& c : audio.calls())
    if (c.kind == engine::AudioCall::Kind::state && c.name == "state_inwater" && c.value == "false") stateFalse = true;
  EXPECT_TRUE(stateFalse);
  EXPECT_FLOAT_EQ(b->position().x, Bubble::HIDE_OFFSET);
  EXPECT_FLOAT_EQ(b->actualRadius(), BubbleTemplate::RADIUS);
  EXPECT_FLOAT_EQ(b->currentGravityScale(), BubbleTemplate::GRAVITY_SCALE);
}

TEST_F(BubbleLifeCycle, SpawnPutsTheBubbleIntoPlayAndResetsTheSection) {
  PlayHarness h(Room());
  int resets = 0;
  engine::Subscription r(h.BlockAt(2, 5)->GetComponent<SBlock>()->OnSectionReset, [&] { ++resets; });
  h.bubble().Pickup(0.25f);
  h.shotManager()->normalJumps = 0;
  Vector2 at = h.Find('@');
  h.Spawn(at);
  EXPECT_FALSE(h.bubble().isHidden());
  EXPECT_FALSE(h.bubble().isDead());
  EXPECT_EQ(h.bubble().totalShots(), 0);
  EXPECT_FLOAT_EQ(h.bubble().position().x, at.x);
  EXPECT_FLOAT_EQ(h.bubble().position().y, at.y);
  // Spawning clears a low-gravity pickup.
  EXPECT_FLOAT_EQ(h.bubble().currentGravityScale(), BubbleTemplate::GRAVITY_SCALE);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(h.CountEvent("OnSpawn"), 1);
  EXPECT_EQ(h.audio.CountEvent("bub_spawn"), 1u);
  EXPECT_EQ(h.shotManager()->normalJumps, ShotTemplate::TOTAL_NORMAL_JUMPS);
  // It hangs still, without gravity, until the first shot.
  h.Frames(30);
  EXPECT_FLOAT_EQ(h.bubble().position().y, at.y);
  EXPECT_FLOAT_EQ(h.bubble().rb()->gravityScale(), 0);
}

TEST_F(BubbleLifeCycle, TheDeathSequenceRunsOverAFrameAndOneSecondOfRealTimeEvenWhenTimeIsStopped) {
  struct Case {
    const char* name;
    bool stopTime;
  } cases[] = {{"normal time", false}, {"time stopped", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    PlayHarness h(Room());
    h.Spawn();
    h.Frame();
    if (c.stopTime) h.shotTimeManager()->StartStopTime(true);
    h.ClearRecords();
    int killedAt = h.frame();
    h.bubble().Kill();
    // Same frame: dead, stopped, about to die.
    EXPECT_TRUE(h.bubble().isDead());
    EXPECT_FALSE(h.bubble().isHidden());
    EXPECT_EQ(h.CountEvent("OnPreDie"), 1);
    EXPECT_EQ(h.CountEvent("OnDie"), 0);
    h.bubble().Kill();  // a second request while dying is ignored
    EXPECT_EQ(h.CountEvent("OnPreDie"), 1);
    EXPECT_FALSE(h.bubble().Jump({1, 1}));

    h.Frame();
    EXPECT_EQ(h.FirstEventFrame("OnDie"), killedAt + 1);
    EXPECT_TRUE(h.bubble().isHidden());
    EXPECT_EQ(h.CountEvent("OnHideAway"), 1);

    ASSERT_GT(h.RunUntil([&] { return h.CountEvent("OnPostDie") > 0; }, 120), 0);
    // One second of real time at 60 frames per second.
    int waited = h.FirstEventFrame("OnPostDie") - h.FirstEventFrame("OnDie");
    EXPECT_GE(waited, 59);
    EXPECT_LE(waited, 61);
    EXPECT_EQ(engine::Time::timeScale, c.stopTime ? 0.0f : 1.0f);
    EXPECT_EQ(h.CountEvent("OnPreDie"), 1);
    EXPECT_EQ(h.CountEvent("OnDie"), 1);
  }
}

TEST_F(BubbleLifeCycle, AHazardBurstsTheBubbleAndAGhostDespawnsIt) {
  struct Case {
    const char* tag;
    const char* sound;
  } cases[] = {{"Deadly", "bub_burst"}, {"Deadly/Ghost", "e_ghost_despawn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    engine::Engine::Reset();
    PlayHarness h(Room());
    for (int col = 1; col <= 3; ++col) h.BlockAt(col, 4)->SetTag(c.tag);
    h.Spawn(h.CellCentre(2, 2));
    h.bubble().Jump({0, -3});
    ASSERT_GT(h.RunUntil([&] { return h.CountEvent("OnDie") > 0; }, 120), 0);
    EXPECT_EQ(h.audio.CountEvent(c.sound), 1u);
    EXPECT_EQ(h.CountEvent("OnHitWall"), 0);
    EXPECT_TRUE(h.bubble().isHidden());
  }
}

TEST_F(BubbleLifeCycle, TheGoalSwallowsTheBubbleWithinATenthOfASecond) {
  PlayHarness h(Room());
  h.Spawn(h.CellCentre(5, 2));
  h.bubble().Jump({-1, -2});
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 120), 0);
  h.ClearRecords();
  int unattached = 0;
  engine::Subscription u(Bubble::OnUnattach, [&] { ++unattached; });
  Vector2 at = h.bubble().position();
  h.bubble().Win(at + Vector2(0, 1));
  EXPECT_TRUE(h.bubble().isWinning());
  EXPECT_FALSE(h.bubble().isAttached());
  EXPECT_EQ(unattached, 1);
  EXPECT_EQ(h.audio.CountEvent("bub_suck_begin"), 1u);
  // Winning: no more movement of its own, and it stops where it was.
  h.Frames(3);
  EXPECT_FALSE(h.bubble().isHidden());
  EXPECT_LT((h.bubble().position() - at).magnitude(), 0.05f);
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isHidden(); }, 30), 0);
  EXPECT_GE(engine::Time::time, 0.1f);
  EXPECT_EQ(h.CountEvent("OnHideAway"), 1);
  EXPECT_EQ(h.CountEvent("OnDie"), 0);
  // A respawn clears the winning flag.
  h.Spawn();
  EXPECT_FALSE(h.bubble().isWinning());
}

TEST_F(BubbleLifeCycle, HideAwayLetsGoOfTheSurfaceAndMovesTheBubbleOutOfView) {
  PlayHarness h(Room());
  h.Spawn();
  h.bubble().Jump({0, -1});
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 120), 0);
  SBlock* floor = h.bubble().attachedToSBlock();
  ASSERT_NE(floor, nullptr);
  std::vector<bool> reports;
  engine::Subscription a(floor->OnBubbleAttach, [&](bool didAttach) { reports.push_back(didAttach); });
  Vector2 at = h.bubble().position();
  h.bubble().HideAway();
  EXPECT_TRUE(h.bubble().isHidden());
  EXPECT_FALSE(h.bubble().isAttached());
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_FLOAT_EQ(h.bubble().position().x, at.x + Bubble::HIDE_OFFSET);
  EXPECT_FLOAT_EQ(h.bubble().position().y, at.y);
  h.Frames(10);
  EXPECT_FLOAT_EQ(h.bubble().position().y, at.y);  // hidden: it does not move by itself
}

// A fresh spawn hangs where it was put until the first shot: walls within reach of the edge-grab
// probe on either side, a floor right under it or a pad around it change nothing, whichever way the
// last life was heading when it ended.
TEST_F(BubbleLifeCycle, ASpawnedBubbleHangsStillUntilTheFirstShotWhateverIsBesideIt) {
  struct Case {
    const char* name;
    Vector2 spawn;     // into the shaft, onto its floor, or off the pad's centre
    bool dieFirst;     // a first life that flew left into the hazard column
  } cases[] = {
      {"walls both sides, first life", {4.5f, 2.5f}, false},
      {"walls both sides, after a flight to the left", {4.5f, 2.5f}, true},
      {"resting on the shaft's floor", {4.5f, 2.0f + 0.3f}, true},
      {"off the centre of a sticky pad", {7.3f, 2.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    PlayHarness h({
        "X.........",
        "X.........",
        "X..#.#....",
        "X..#.#.P..",
        "X..###....",
        "XXXXXXXXXX",
    });
    if (c.dieFirst) {
      h.Spawn(h.CellCentre(2, 1));
      h.bubble().Jump({-6, 0});
      ASSERT_GT(h.RunUntil([&] { return h.CountEvent("OnDie") > 0; }, 120), 0);
      ASSERT_EQ(h.bubble().runDirection(), -1);
    }
    h.Spawn(c.spawn);
    h.ClearRecords();
    h.Frames(120);
    // (Within the hair Box2D keeps between touching shapes.)
    EXPECT_NEAR(h.bubble().position().x, c.spawn.x, 0.01f);
    EXPECT_NEAR(h.bubble().position().y, c.spawn.y, 0.01f);
    EXPECT_FALSE(h.bubble().isAttached());
    EXPECT_EQ(h.CountEvent("OnAttach"), 0);
    EXPECT_EQ(h.CountEvent("OnStickSpecial"), 0);
    EXPECT_EQ(h.CountEvent("OnDie"), 0);
    EXPECT_EQ(h.audio.CountEvent("bub_max_height"), 0u);
    // The first shot sets it going as usual.
    ASSERT_TRUE(h.bubble().Jump({0, 4}));
    EXPECT_FALSE(h.bubble().isWaitingForShot());
    h.Frames(5);
    EXPECT_GT(h.bubble().position().y, c.spawn.y + 0.2f);
  }
}
