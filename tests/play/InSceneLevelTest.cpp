/*
 * Drives a level controller through showing, deaths, wins and moves to the next level, and checks
 * the level, play type and events that result. SetUp builds a throwaway registry of worlds; tests
 * that play a level then call ShowLevel, which builds the room, the spawner and the controller and
 * waits for the first start. From there a test raises a win or kills the bubble and runs frames
 * until a counter moves. The counters are fed by static events, and CurrentLevel is static state
 * shared by tests and controller, so slice, level and play type are set before the controller is
 * shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "characters/CharacterHooks.h"
#include "characters/CharacterTestSupport.h"
#include "elements/WinZone.h"
#include "engine/core/GameObject.h"
#include "play/InSceneLevel.h"
#include "play/InSceneLevelBase.h"
#include "play/LevelPlayTestSupport.h"

namespace {

// The level scene's controller over a real goal section with a shooter, the spawner and the bubble.
class InSceneLevelTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // World 3 has no story, so a replay that moves into it can be told apart. World 4 is left out
    // altogether. World 5 gets 16 levels so that (5, 15) is its last, with world 6 after it.
    registry = std::make_unique<LevelRegistry>();
    registry->AddWorld(1, 3);
    registry->AddWorld(2, 2);
    registry->AddWorld(3, 2, false);
    registry->AddWorld(5, 16);
    registry->AddWorld(6, 2);
    CurrentLevel::SetLevelSlice(LevelSlice{{1, 2, 3, 4, 5}, 20});
  }
  void TearDown() override {
    // Taken down in the reverse order of building: the room goes while the registry's worlds still
    // exist, and the base fixture goes last. The controller is a component of its game object, so
    // its pointer is only dropped, not deleted.
    level = nullptr;
    play.reset();
    registry.reset();
    CharacterTest::TearDown();
  }

  // Builds the level and shows the controller; returns once the first spawn has been scheduled.
  void ShowLevel(LevelInfo at, PlayType type) {
    CurrentLevel::SetLevel(at);
    CurrentLevel::playType = type;
    MakeSpawner();
    play = std::make_unique<GoalPlay>(Room());
    // A failing ASSERT leaves only this helper, not the calling test, and it needs the void return
    // type.
    ASSERT_NE(spawner->currentStartPosition(), nullptr) << "the shooter registers with the spawner";
    engine::GameObject* go = engine::GameObject::Create("Level");
    level = go->AddComponent<InSceneLevel>();
    level->levelInfo = at;  // in case the test's scene count looks like a lone level scene
    level->playType = type;
    // Created inactive, so that finding it active later shows that the controller switched it on.
    controlled = engine::GameObject::Create("Controlled", nullptr, false);
    level->objectsToControl = {controlled};
    level->SetVisibility(true);
    ASSERT_GT(play->h.RunUntil([&] { return starts > 0; }, 120), 0) << "the level never started";
  }

  // A running total for the whole play, not a count since the last check: after one bubble has
  // come, the next is awaited with RunUntilSpawns(2).
  int Spawns() const { return play->h.CountEvent("OnSpawn"); }
  // Waits for at least n spawns but demands exactly n, so a surplus bubble fails just as a missing
  // one does. The result is returned so that callers can ASSERT on it. On failure the message
  // tells how far the spawn got: whether the spit animation started, a shooter was registered and
  // a bubble existed.
  bool RunUntilSpawns(int n) {
    int spits = 0;
    engine::Subscription d(MullooperController::OnStartSpawnAnimation, [&] { ++spits; });
    play->h.RunUntil([&] { return Spawns() >= n; }, 300);
    if (Spawns() != n) ADD_FAILURE() << "spits " << spits << " shooter " << (spawner->currentStartPosition() != nullptr) << " bubble " << (Bubble::instance != nullptr);
    return Spawns() == n;
  }

  std::unique_ptr<LevelRegistry> registry;
  std::unique_ptr<GoalPlay> play;
  InSceneLevel* level = nullptr;
  engine::GameObject* controlled = nullptr;
  int starts = 0;
  int characterStarts = 0;
  int transitions = 0;
  // Declared after the counters they change, so the subscriptions are destroyed before them and no
  // late event reaches a dead counter.
  engine::Subscription onStart{InSceneLevel::OnStartNewLevel, [this] { ++starts; }};
  engine::Subscription onCharacterStart{CharacterHooks::OnStartNewLevel, [this] { ++characterStarts; }};
  engine::Subscription onTransition{InSceneLevel::OnStartLevelTransition, [this] { ++transitions; }};
};

// The order is checked inside the handler: OnSceneVisible must arrive while starts is still 0. The
// second half hides the level and expects the opposite state.
TEST_F(InSceneLevelTest, ShowingRevealsTheLevelSpawnsTheBubbleAndRaisesTheStart) {
  int visible = 0;
  engine::Subscription s(InSceneLevel::OnSceneVisible, [&] {
    ++visible;
    EXPECT_EQ(starts, 0) << "visible comes before the start";
  });
  ShowLevel({1, 0}, PlayType::story);
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(characterStarts, 1) << "the characters hear of the new level";
  EXPECT_EQ(InSceneLevel::instance, level);
  EXPECT_TRUE(controlled->activeSelf());
  EXPECT_TRUE(RunUntilSpawns(1));

  level->SetVisibility(false);
  play->h.Frames(3);
  EXPECT_EQ(InSceneLevel::instance, nullptr);
  EXPECT_FALSE(controlled->activeSelf());
  // Hidden: a death no longer respawns.
  play->h.bubble().Kill();
  play->h.Frames(90);
  EXPECT_EQ(Spawns(), 1);
}

TEST_F(InSceneLevelTest, EachDeathSpitsANewBubbleAfterTheDelay) {
  ShowLevel({1, 0}, PlayType::story);
  ASSERT_TRUE(RunUntilSpawns(1));
  for (int death = 1; death <= 2; ++death) {
    play->h.bubble().Kill();
    // Half the delay, at 60 frames a second. The first bubble came before any death, so at this
    // point the spawns still equal the deaths: 1 after the first death, and 2 only once the delay
    // has run out.
    play->h.Frames(static_cast<int>(RESPAWN_TIME * 60) / 2);
    EXPECT_EQ(Spawns(), death) << "not before the delay";
    EXPECT_TRUE(RunUntilSpawns(death + 1));
  }
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, 0)) << "a death keeps the level";
  EXPECT_EQ(starts, 1);
}

// World 1 holds levels 0 to 2, so a win on (1, 2) rolls over to (2, 0). The second win is raised
// while isWinning is still true.
TEST_F(InSceneLevelTest, AStoryWinGoesOnToTheNextWorldAndASecondWinIsIgnored) {
  ShowLevel({1, 2}, PlayType::story);
  ASSERT_TRUE(RunUntilSpawns(1));
  WinZone::OnWinLevel.Raise();
  EXPECT_TRUE(level->isWinning());
  WinZone::OnWinLevel.Raise();
  ASSERT_GT(play->h.RunUntil([&] { return starts == 2; }, 300), 0);
  // Further frames give a wrongly accepted second win time to show up as a third start or a second
  // transition.
  play->h.Frames(30);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(2, 0));
  EXPECT_EQ(transitions, 1);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(characterStarts, 2);
  EXPECT_FALSE(level->isWinning());
  EXPECT_TRUE(RunUntilSpawns(2)) << "the next level spits its bubble";
}

// The slice stops at world 5, yet the win goes on to (6, 0), which the registry holds.
TEST_F(InSceneLevelTest, TheLastStoryLevelGoesOnToTheEnding) {
  CurrentLevel::SetLevelSlice(LevelSlice{{1, 2, 3, 4, 5}, 20});
  ShowLevel({5, 15}, PlayType::story);
  WinZone::OnWinLevel.Raise();
  ASSERT_GT(play->h.RunUntil([&] { return starts == 2; }, 300), 0);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(6, 0));
}

// A build that holds no worlds 4 and 5 yet: the finale follows the last story world before it.
TEST_F(InSceneLevelTest, TheFinaleFollowsTheLastRegularWorldOfTheBuild) {
  // The old registry is destroyed before the new one is made. A plain assignment would build the
  // new one first, and the old one's destructor would then reset BlueprintHolder underneath it.
  registry.reset();
  registry = std::make_unique<LevelRegistry>();
  registry->AddWorld(1, 3);
  registry->AddWorld(2, 2);
  registry->AddWorld(3, 2);
  registry->AddWorld(6, 2);
  struct Case {
    LevelSlice slice;
    std::optional<LevelInfo> last;
  };
  // The number after the worlds limits the levels taken from each. With 16, both levels of world 3
  // count and its last is (3, 1); with 1, only level 0 is left and the answer is (3, 0). Worlds 4
  // and 5 are named but not in the registry, so they are passed over. The last slice does hold
  // world 6 but has no regular world before it.
  const Case cases[] = {
      {{{1, 2, 3, 4, 5, 6}, 16}, LevelInfo(3, 1)},
      {{{1, 2, 3, 4, 5, 6}, 1}, LevelInfo(3, 0)},  // only the levels the slice offers
      {{{1, 2, 6}, 16}, LevelInfo(2, 1)},
      {{{1, 2, 3}, 16}, std::nullopt},  // a slice that never reaches the closing world
      {{{6, 10}, 16}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CurrentLevel::LastRegularStoryLevel(c.slice), c.last);

  CurrentLevel::SetLevelSlice(LevelSlice{{1, 2, 3, 4, 5, 6}, 16});
  ShowLevel({3, 1}, PlayType::story);
  WinZone::OnWinLevel.Raise();
  ASSERT_GT(play->h.RunUntil([&] { return starts == 2; }, 300), 0);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(6, 0));
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
}

// Before the closing levels are packaged the story ends on its last level, as at the slice's end.
TEST_F(InSceneLevelTest, TheLastStoryLevelEndsTheStoryWhenThereIsNoEnding) {
  registry.reset();
  registry = std::make_unique<LevelRegistry>();
  registry->AddWorld(1, 3);
  registry->AddWorld(5, 16);
  CurrentLevel::SetLevelSlice(LevelSlice{{1, 2, 3, 4, 5, 6}, 20});
  ShowLevel({5, 15}, PlayType::story);
  const int startsBefore = starts;
  WinZone::OnWinLevel.Raise();
  // Nothing is meant to happen, so there is no event to wait for. The test lets 180 frames pass
  // and then compares the counters with their earlier values.
  play->h.Frames(180);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(5, 15));
  EXPECT_EQ(transitions, 0);
  EXPECT_EQ(starts, startsBefore);
  EXPECT_FALSE(level->isWinning());
}

// The same event that moves a story on leaves a replay where it is: the win ends, but level and
// transition count stay. Only the explicit GotoNextLevel makes the move.
TEST_F(InSceneLevelTest, AReplayWinWaitsForTheCompletionSceneWhoseNextButtonReturnsToTheStory) {
  ShowLevel({1, 0}, PlayType::replay);
  WinZone::OnWinLevel.Raise();
  play->h.Frames(60);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, 0)) << "the completion scene decides";
  EXPECT_EQ(transitions, 0);
  EXPECT_FALSE(level->isWinning());
  // Its next-level button: (1, 1) is not completed and world 1 has a story.
  level->GotoNextLevel();
  ASSERT_GT(play->h.RunUntil([&] { return starts == 2; }, 300), 0);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, 1));
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
}

// Covers both reasons for staying a replay. From (2, 1), the last level of world 2, the next is
// (3, 0) in a world without a story; from (1, 0) the next is (1, 1), which is already completed.
TEST_F(InSceneLevelTest, AReplayIntoAWorldWithoutAStoryOrACompletedLevelStaysAReplay) {
  ShowLevel({2, 1}, PlayType::replay);
  level->GotoNextLevel();
  ASSERT_GT(play->h.RunUntil([&] { return starts == 2; }, 300), 0);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(3, 0));
  EXPECT_EQ(CurrentLevel::playType, PlayType::replay);

  // progress() gives the record of the current level, so the level is switched to (1, 1) just to
  // mark it completed, then back to (1, 0) to move on from there.
  CurrentLevel::SetLevel({1, 1});
  CurrentLevel::progress()->levelStats.isCompleted = true;
  CurrentLevel::SetLevel({1, 0});
  level->GotoNextLevel();
  ASSERT_GT(play->h.RunUntil([&] { return starts == 3; }, 300), 0);
  EXPECT_EQ(CurrentLevel::levelInfo(), LevelInfo(1, 1));
  EXPECT_EQ(CurrentLevel::playType, PlayType::replay);
}

// The first object is switched within the SetVisibility call itself and the second one frame
// later, so code that needs all of them must wait a frame for each further object.
TEST_F(InSceneLevelTest, TheBaseSceneSwitchesItsObjectsOneAFrame) {
  engine::GameObject* a = engine::GameObject::Create("A", nullptr, false);
  engine::GameObject* b = engine::GameObject::Create("B", nullptr, false);
  auto* base = engine::GameObject::Create("Base")->AddComponent<InSceneLevelBase>();
  base->objectsToEnable = {a, b};
  base->SetVisibility(true);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  RunFrames(1);
  EXPECT_TRUE(b->activeSelf());
}

}  // namespace

namespace {

// Story wins that end play in the level scene: no level transition and no new start follow (the
// scene loader then opens the end or menu scene).
TEST_F(InSceneLevelTest, StoryWinsAtTheEndOfTheSliceOrOnTheClosingLevelsLeaveTheLevelScene) {
  struct Case {
    LevelInfo at;
    std::vector<int> slice;
    LevelInfo after;
  };
  // On (6, 0) the current level still advances, but without a transition or start. (6, 1) is the
  // last level of world 6 and stays. (2, 1) ends a slice of worlds 1 and 2, and stays although the
  // registry holds further worlds.
  const Case cases[] = {
      {{6, 0}, {1, 2, 3, 4, 5, 6}, {6, 1}},  // the move to (6, 1) happens before the ending
      {{6, 1}, {1, 2, 3, 4, 5, 6}, {6, 1}},
      {{2, 1}, {1, 2}, {2, 1}},
  };
  // The room and controller are built once. Later cases only change the static current level under
  // the same controller, which also shows that it is ready for another win after each case.
  bool first = true;
  for (const Case& c : cases) {
    CurrentLevel::SetLevelSlice(LevelSlice{c.slice, 20});
    if (first) {
      ShowLevel(c.at, PlayType::story);
      first = false;
    } else {
      CurrentLevel::SetLevel(c.at);
    }
    int startsBefore = starts;
    WinZone::OnWinLevel.Raise();
    play->h.Frames(180);
    EXPECT_EQ(CurrentLevel::levelInfo(), c.after);
    EXPECT_EQ(transitions, 0);
    EXPECT_EQ(starts, startsBefore);
    EXPECT_FALSE(level->isWinning());
  }
}

}  // namespace
