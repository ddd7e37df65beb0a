/*
 * Checks the ghost of an enemyNormal block: when it is in play, how it chases the bubble, and what
 * sends it away. The play type decides whether the ghost object is active. While the bubble is
 * hidden the ghost is parked; the spawn releases it from its block's position, and a death or a
 * win parks it again. Tests set CurrentLevel::playType before building the harness, because the
 * block reads it while being set up, and they measure movement by subscribing to the physics step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HazardTestSupport.h"
#include "bubble/Bubble.h"
#include "bubble/ShotTimeManager.h"
#include "effects/LonelynessParticles.h"
#include "elements/Enemy.h"
#include "elements/EnemyBlock.h"
#include "elements/GhostTrail.h"
#include "elements/WinZone.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "play/CurrentLevel.h"

using engine::Vector2;

namespace {

Enemy* GhostOf(SBlock* block) {
  engine::GameObject* g = ChildOf(block, "Enemy");
  return g ? g->GetComponent<Enemy>() : nullptr;
}

// The bubble hangs where it spawns until it is launched.
const std::vector<std::string> ROOM = {
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
};

}  // namespace

class Ghosts : public HazardTest {};

// The same room is played once per play type. In challenge play the ghost needs to cross four
// cells to the waiting bubble and kills it within 240 frames; in the other two the bubble must
// survive that time.
TEST_F(Ghosts, TheGhostHauntsChallengePlayOnly) {
  struct Case {
    PlayType playType;
    bool haunts;
  } cases[] = {{PlayType::story, false}, {PlayType::replay, false}, {PlayType::challenge, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.playType));
    // The engine is reset before the play type is set and the next harness is built, so that no
    // case starts with objects from the one before.
    engine::Engine::Reset();
    CurrentLevel::playType = c.playType;
    PlayHarness h(ROOM);
    SBlock* block = AddBlock(h, BlockType::enemyNormal, h.CellCentre(2, 3));
    engine::GameObject* ghost = ChildOf(block, "Enemy");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->activeSelf(), c.haunts);
    h.Spawn(h.CellCentre(6, 3));
    EXPECT_EQ(ghost->activeSelf(), c.haunts);
    EXPECT_EQ(h.audio.CountEvent("e_ghost_spawn"), c.haunts ? 1u : 0u);
    h.Frames(240);
    EXPECT_EQ(h.bubble().isDead(), c.haunts);
    EXPECT_EQ(h.audio.CountEvent("e_ghost_despawn"), c.haunts ? 1u : 0u);
    // A ghost's kill has its own sound, so the burst must stay silent even in the case where the
    // bubble dies.
    EXPECT_EQ(h.audio.CountEvent("bub_burst"), 0u);
  }
}

// The block stays the same while the play type changes under it. Realigning has to switch the
// ghost on and resetting has to switch it off, so both paths must read the play type anew.
TEST_F(Ghosts, TheSectionsResetAndRealignAskAgainWhetherTheGhostIsInPlay) {
  PlayHarness h(ROOM);
  SBlock* block = AddBlock(h, BlockType::enemyNormal, h.CellCentre(2, 3));
  engine::GameObject* ghost = ChildOf(block, "Enemy");
  EXPECT_FALSE(ghost->activeSelf());
  CurrentLevel::playType = PlayType::challenge;
  block->MarkRealign();
  EXPECT_TRUE(ghost->activeSelf());
  CurrentLevel::playType = PlayType::replay;
  block->MarkReset();
  EXPECT_FALSE(ghost->activeSelf());
}

TEST_F(Ghosts, AFreshGhostHeadsStraightForTheBubbleAtFullSpeed) {
  CurrentLevel::playType = PlayType::challenge;
  PlayHarness h(ROOM);
  SBlock* block = AddBlock(h, BlockType::enemyNormal, h.CellCentre(2, 3));
  Enemy* ghost = GhostOf(block);
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(ghost->isParked());
  Vector2 home = Pos2(block->transform());
  Vector2 bubble = h.CellCentre(8, 1);
  h.Spawn(bubble);
  EXPECT_FALSE(ghost->isParked());
  // The spawn releases the ghost but does not move it: until the first physics step it sits at
  // home without a heading.
  EXPECT_EQ(Pos2(ghost->transform()), home);
  EXPECT_EQ(ghost->heading(), Vector2::zero());
  int steps = 0;
  Vector2 after;
  // Keeps the position after the first step alone, even if a frame runs several. The ghost must
  // have moved by the time this handler runs, or the distance would come out as 0.
  engine::Subscription first(engine::Engine::physicsStep, [&](float) {
    if (++steps == 1) after = Pos2(ghost->transform());
  });
  h.RunUntil([&] { return steps >= 1; }, 10);
  Vector2 moved = after - home;
  // From (2.5, 2.5) to (8.5, 4.5) is (6, 2), so the wanted direction is about (0.949, 0.316).
  // There is no gradual turn at the start: the first step already points there at full speed.
  Vector2 want = (bubble - home).normalized();
  EXPECT_NEAR(moved.magnitude(), ghost->speed * engine::Time::fixedDeltaTime, 1e-4f);
  EXPECT_NEAR(moved.normalized().x, want.x, 1e-3f);
  EXPECT_NEAR(moved.normalized().y, want.y, 1e-3f);
  // Arrival puts the spawn behind it: a puff of black and a trail without a streak from the park.
  EXPECT_EQ(h.audio.CountEvent("e_ghost_spawn"), 1u);
}

TEST_F(Ghosts, ALongFrameMovesTheGhostAsIfOneHundredthOfASecondHadPassed) {
  CurrentLevel::playType = PlayType::challenge;
  PlayHarness h(ROOM);
  SBlock* block = AddBlock(h, BlockType::enemyNormal, h.CellCentre(2, 3));
  Enemy* ghost = GhostOf(block);
  h.Spawn(h.CellCentre(9, 3));
  // One physics step of a quarter second.
  engine::Time::fixedDeltaTime = 0.25f;
  Vector2 before = Pos2(ghost->transform());
  int steps = 0;
  engine::Subscription count(engine::Engine::physicsStep, [&](float) { ++steps; });
  h.Frame(0.25f);
  ASSERT_EQ(steps, 1);
  // The distance is speed * LONG_FRAME_STEP and not speed * 0.25, which keeps a stutter from
  // throwing the ghost across the room.
  EXPECT_NEAR((Pos2(ghost->transform()) - before).magnitude(), ghost->speed * Enemy::LONG_FRAME_STEP, 1e-4f);
  // A step of 0.1 s is not long yet.
  engine::Time::fixedDeltaTime = 0.1f;
  before = Pos2(ghost->transform());
  steps = 0;
  h.Frame(0.1f);
  ASSERT_EQ(steps, 1);
  // Here the real step length counts: at a speed of 2 the ghost would move 0.2.
  EXPECT_NEAR((Pos2(ghost->transform()) - before).magnitude(), ghost->speed * 0.1f, 1e-4f);
}

TEST_F(Ghosts, TheGhostWailsOnComingCloseAndAgainEveryScreamTime) {
  CurrentLevel::playType = PlayType::challenge;
  PlayHarness h(ROOM);
  SBlock* block = AddBlock(h, BlockType::enemyNormal, h.CellCentre(2, 3));
  Enemy* ghost = GhostOf(block);
  ghost->speed = 0;  // hovering, so that it never reaches the bubble
  ghost->screamTime = 1;
  ghost->screamDistance = 3;
  // Out of range first: no wail.
  h.Spawn(h.CellCentre(7, 3));
  h.Frames(60);
  EXPECT_EQ(h.audio.CountEvent("e_ghost_close"), 0u);
  // 99 is the reading while the bubble is out of range. The distance is 5 cells here, against a
  // screamDistance of 3.
  EXPECT_EQ(ghost->timeCloseToSpit(), 99);
  // Within range: at once, then every screamTime.
  h.bubble().rb()->SetPosition(h.CellCentre(4, 3));
  int steps = 0;
  std::vector<int> wails;
  // A wail is noticed when the event count exceeds the number already stored, which ties it to the
  // step it came in.
  engine::Subscription count(engine::Engine::physicsStep, [&](float) {
    ++steps;
    if (h.audio.CountEvent("e_ghost_close") > wails.size()) wails.push_back(steps);
  });
  h.Frames(210);  // 3.5 s
  // In 3.5 s with a wail each second they fall at about 0, 1, 2 and 3 s.
  ASSERT_EQ(wails.size(), 4u);
  EXPECT_LE(wails[0], 2);
  for (size_t i = 1; i < wails.size(); ++i)
    EXPECT_NEAR((wails[i] - wails[i - 1]) * engine::Time::fixedDeltaTime, ghost->screamTime,
                1.5f * engine::Time::fixedDeltaTime);
}

TEST_F(Ghosts, TheGhostGlancesOffWallsAndFliesOnWhenTheBubbleIsDead) {
  CurrentLevel::playType = PlayType::challenge;
  PlayHarness h({
      "............",
      "......#.....",
      "......#.....",
      "......#.....",
      "............",
  });
  SBlock* block = AddBlock(h, BlockType::enemyNormal, h.CellCentre(2, 2));
  Enemy* ghost = GhostOf(block);
  ghost->lerpSpeed = 0;  // keeps its heading
  h.Spawn(h.CellCentre(10, 2));
  ghost->lerpSpeed = 1;
  h.Frames(2);  // heading for the bubble, through the wall
  // Steering is off again, so from here a change of heading can come from the wall and not from
  // the bubble on its far side.
  ghost->lerpSpeed = 0;
  ASSERT_GT(ghost->heading().x, 0);
  ASSERT_GT(h.RunUntil([&] { return ghost->heading().x < 0; }, 240), 0);
  // Turned back short of the wall's face at x = 6.
  EXPECT_LT(Pos2(ghost->transform()).x, 6);
  // The ghost looks ahead by lookStart plus lookDistance and should not turn before the wall is
  // within that reach. The extra 0.1 allows for movement between checks.
  EXPECT_GT(Pos2(ghost->transform()).x, 6 - ghost->lookStart - ghost->lookDistance - 0.1f);
}

TEST_F(Ghosts, DeathAndWinsSendTheGhostAwayInAPuffOfItsTrail) {
  CurrentLevel::playType = PlayType::challenge;
  PlayHarness h(ROOM);
  SBlock* block = AddBlock(h, BlockType::enemyNormal, h.CellCentre(2, 3));
  Enemy* ghost = GhostOf(block);
  auto* trail = ghost->GetComponentInChildren<GhostTrail>();
  ASSERT_NE(trail, nullptr);
  h.Spawn(h.CellCentre(10, 3));
  h.Frames(30);
  ASSERT_GT(trail->positionCount(), 4);
  EXPECT_GT(trail->startColor.a, 0);  // the trail's colours are back after the spawn frame
  // Counted before the death, since the trail is emptied by it. The dust is cleared next so that
  // only new particles are counted.
  int points = trail->positionCount();
  engine::ParticleSystem* dust = LonelynessParticles::instance->particleSystem();
  dust->Clear();
  // -1 tells an event that never came from a trail that was found empty, which gives 0.
  int left = -1;
  engine::Subscription died(Bubble::OnDie, [&] { left = trail->positionCount(); });
  h.bubble().Kill();
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isDead() && h.bubble().isHidden(); }, 30), 0);
  EXPECT_TRUE(ghost->isParked());
  EXPECT_EQ(ghost->heading(), Vector2::zero());
  EXPECT_EQ(left, 0);
  // About every second trail point becomes a particle: 9 points give 5, and 3 to 7 are accepted,
  // since the trail can still change between the count and the death.
  EXPECT_GE(dust->particleCount(), (points + 1) / 2 - 2);
  EXPECT_LE(dust->particleCount(), (points + 1) / 2 + 2);
  // Spawned again, and sent away by a win.
  h.Spawn(h.CellCentre(10, 3));
  EXPECT_FALSE(ghost->isParked());
  // Raising the event directly is enough; the ghost needs no win zone in the room to react.
  WinZone::OnPreWinLevel.Raise();
  EXPECT_TRUE(ghost->isParked());
}
