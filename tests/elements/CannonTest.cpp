#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HazardTestSupport.h"
#include "bubble/Bubble.h"
#include "bubble/ShotTimeManager.h"
#include "elements/AimedCannon.h"
#include "elements/Cannon.h"
#include "elements/Projectile.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/SimplePool.h"

using engine::Vector2;

namespace {

Cannon* CannonOf(SBlock* block) {
  engine::GameObject* c = ChildOf(block, "Cannon");
  return c ? c->GetComponent<Cannon>() : nullptr;
}

// The switch values posted on an object, in order.
std::vector<std::string> Switches(const engine::AudioRecorder& audio, const std::string& emitter) {
  std::vector<std::string> out;
  for (const engine::AudioCall& call : audio.calls())
    if (call.kind == engine::AudioCall::Kind::switchValue && call.name == "switch_surface" && call.emitter == emitter)
      out.push_back(call.value);
  return out;
}

}  // namespace

class Cannons : public HazardTest {};

TEST_F(Cannons, ACannonGrowsItsShotAndFiresItAlongItsUpAxisEveryPeriod) {
  PlayHarness h({
      "#########",
      "#.......#",
      "#.......#",
      "#.......#",
      "#.......#",
      "#########",
  });
  // Turned to fire to the right.
  Cannon* cannon = CannonOf(AddBlock(h, BlockType::cannon, h.CellCentre(1, 3), -90));
  ASSERT_NE(cannon, nullptr);
  Projectile* shot = cannon->projectileInChild.Get();
  ASSERT_NE(shot, nullptr);
  ASSERT_NE(cannon->animator, nullptr);
  cannon->Reset();
  EXPECT_FALSE(shot->gameObject().activeSelf());
  h.ClearRecords();
  // Hidden until startNextShotTime, then growing in the barrel.
  h.Frames(static_cast<int>(cannon->startNextShotTime * 60) - 2);
  EXPECT_FALSE(shot->gameObject().activeSelf());
  h.Frames(4);
  ASSERT_TRUE(shot->gameObject().activeSelf());
  float small = shot->transform().localScale().x;
  EXPECT_NEAR(small, cannon->maxGrowSize * cannon->startNextShotTime / cannon->shootTime, 0.03f);
  EXPECT_FALSE(shot->collider()->enabled());  // resting in the barrel it cannot hit
  h.Frames(20);
  EXPECT_GT(shot->transform().localScale().x, small);
  EXPECT_EQ(h.audio.CountEvent("e_spit_fire"), 0u);

  // Fired after shootTime, from the muzzle, full size, along the cannon's up.
  ASSERT_GT(h.RunUntil([&] { return h.audio.CountEvent("e_spit_fire") > 0; }, 120), 0);
  EXPECT_NEAR(cannon->timeSinceLastShot(), 0, 1e-6f);
  EXPECT_FLOAT_EQ(shot->transform().localScale().x, 1);
  EXPECT_EQ(cannon->animator->GetCurrentStateInfo().name, "shoot");
  Vector2 v = shot->rb()->velocity();
  EXPECT_NEAR(v.x, cannon->shootForce, 1e-3f);
  EXPECT_NEAR(v.y, 0, 1e-3f);
  EXPECT_NEAR(shot->transform().up().x, 1, 1e-3f);  // pointed along its flight
  // The muzzle flash: black, then white, then gone.
  EXPECT_EQ(cannon->sparks[0]->color, engine::Color::black());
  h.Frame();
  EXPECT_EQ(cannon->sparks[0]->color, engine::Color::white());
  h.Frame();
  EXPECT_EQ(cannon->sparks[1]->color, engine::Color::clear());
  EXPECT_TRUE(shot->collider()->enabled());
  // It hits the far wall and bursts there, posting the wall surface on itself.
  ASSERT_GT(h.RunUntil([&] { return !shot->gameObject().activeSelf(); }, 120), 0);
  EXPECT_EQ(h.audio.CountEvent("e_spit_fire_hit"), 1u);
  EXPECT_EQ(Switches(h.audio, shot->gameObject().name()), std::vector<std::string>{"wall"});
  EXPECT_NEAR(Pos2(shot->transform()).x, 8 - 0.17f, 0.15f);
  // The cycle goes on: the next shot comes one period after the first.
  int frames = h.RunUntil([&] { return h.audio.CountEvent("e_spit_fire") > 1; }, 180);
  ASSERT_GT(frames, 0);
}

TEST_F(Cannons, StoppedTimeHoldsARegularCannon) {
  PlayHarness h({"#.......#"});
  Cannon* cannon = CannonOf(AddBlock(h, BlockType::cannon, h.CellCentre(1, 0), -90));
  Projectile* shot = cannon->projectileInChild.Get();
  h.Frames(static_cast<int>(cannon->startNextShotTime * 60) + 6);
  ASSERT_TRUE(shot->gameObject().activeSelf());
  h.shotTimeManager()->StartStopTime(true);
  h.Frame();  // the growth of the frame before the stop shows now
  float t = cannon->timeSinceLastShot();
  float scale = shot->transform().localScale().x;
  h.ClearRecords();
  h.Frames(static_cast<int>(cannon->shootTime * 60) * 2);
  EXPECT_EQ(cannon->timeSinceLastShot(), t);
  EXPECT_EQ(shot->transform().localScale().x, scale);
  EXPECT_EQ(h.audio.CountEvent("e_spit_fire"), 0u);
  // Time back: it fires.
  h.shotTimeManager()->StartStopTime(false);
  EXPECT_GT(h.RunUntil([&] { return h.audio.CountEvent("e_spit_fire") > 0; }, 180), 0);
}

TEST_F(Cannons, AShotStillFlyingAtStartNextShotTimeIsSnatchedBack) {
  PlayHarness h({"#.................................#"});
  Cannon* cannon = CannonOf(AddBlock(h, BlockType::cannon, h.CellCentre(1, 0), -90));
  Projectile* shot = cannon->projectileInChild.Get();
  cannon->startNextShotTime = 0.5f;  // 3 units of flight; the wall is 33 away
  cannon->Reset();
  ASSERT_GT(h.RunUntil([&] { return h.audio.CountEvent("e_spit_fire") > 0; }, 240), 0);
  float x = 0;
  int frames = h.RunUntil([&] {
    float now = Pos2(shot->transform()).x;
    bool back = now < x;
    x = now;
    return back;
  }, 120);
  ASSERT_GT(frames, 0);
  EXPECT_NEAR(frames / 60.0f, cannon->startNextShotTime, 2.0f / 60.0f);
  EXPECT_NEAR(x, Pos2(cannon->transform()).x, 1e-4f);
  EXPECT_FLOAT_EQ(shot->rb()->velocity().magnitude(), 0);
  EXPECT_TRUE(shot->gameObject().activeSelf());
  EXPECT_LT(shot->transform().localScale().x, cannon->maxGrowSize);
  EXPECT_EQ(h.audio.CountEvent("e_spit_fire_hit"), 0u);
}

TEST_F(Cannons, TheSectionResetRestartsTheCycleWithTheShotHidden) {
  PlayHarness h({"#.......#"});
  SBlock* block = AddBlock(h, BlockType::cannon, h.CellCentre(1, 0), -90);
  Cannon* cannon = CannonOf(block);
  h.Frames(static_cast<int>(cannon->startNextShotTime * 60) + 10);
  ASSERT_TRUE(cannon->projectileInChild->gameObject().activeSelf());
  block->MarkReset();
  EXPECT_EQ(cannon->timeSinceLastShot(), 0);
  EXPECT_FALSE(cannon->projectileInChild->gameObject().activeSelf());
  EXPECT_EQ(cannon->sparks[0]->color, engine::Color::clear());
}

TEST_F(Cannons, TheAimSnapsToAnAxisUnlessTheTargetIsRoughlyDiagonal) {
  struct Case {
    float degrees;
    Vector2 aim;  // zero: the exact direction
  } cases[] = {
      {30, {}},      {10, {1, 0}},    {0, {1, 0}},     {10.6f, {}},   {10.4f, {1, 0}}, {45, {}},
      {80, {0, 1}},  {170, {-1, 0}},  {-100, {0, -1}}, {-150, {}},    {260, {0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    float r = c.degrees * engine::DEG2RAD;
    Vector2 exact{std::cos(r), std::sin(r)};
    Vector2 aim = AimedCannon::Aim(exact * 3.7f);
    Vector2 want = c.aim == Vector2::zero() ? exact : c.aim;
    EXPECT_NEAR(aim.x, want.x, 1e-5f);
    EXPECT_NEAR(aim.y, want.y, 1e-5f);
  }
}

TEST_F(Cannons, AnAimedCannonSpitsAtTheBubbleAfterEachCoolDown) {
  struct Case {
    float degrees;
    Vector2 expected;
  } cases[] = {{30, {0.8660254f, 0.5f}}, {10, {1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    engine::Engine::Reset();
    PlayHarness h({
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
    });
    SBlock* block = AddBlock(h, BlockType::aimingCannon, h.CellCentre(1, 5));
    auto* cannon = block->GetComponent<AimedCannon>();
    ASSERT_NE(cannon, nullptr);
    cannon->coolDown = 1000;
    Vector2 at = Pos2(block->transform());
    float r = c.degrees * engine::DEG2RAD;
    h.Spawn(at + Vector2{std::cos(r), std::sin(r)} * 4);
    h.bubble().rb()->SetGravityScale(0);
    cannon->coolDown = 0;
    h.Frame();
    cannon->coolDown = 1000;
    EXPECT_FLOAT_EQ(cannon->lastShootTime(), engine::Time::time);
    engine::GameObject* spit = cannon->lastShot();
    ASSERT_NE(spit, nullptr);
    auto* projectile = spit->GetComponent<Projectile>();
    Vector2 v = projectile->rb()->velocity();
    EXPECT_NEAR(v.magnitude(), cannon->force, 1e-3f);
    EXPECT_NEAR(v.normalized().x, c.expected.x, 2e-3f);
    EXPECT_NEAR(v.normalized().y, c.expected.y, 2e-3f);
    // It leaves from clear of the turret, and the barrel points along the shot.
    EXPECT_NEAR(Vector2::Distance(Pos2(spit->transform()), at), cannon->muzzleDistance, 0.2f);
    EXPECT_NEAR(cannon->barrel->transform().up().x, c.expected.x, 2e-3f);
    // A shot at the bubble kills it and posts the "spit" surface on itself.
    if (c.degrees == 30) {
      ASSERT_GT(h.RunUntil([&] { return h.bubble().isDead(); }, 120), 0);
      EXPECT_EQ(Switches(h.audio, spit->name()), std::vector<std::string>{"spit"});
      EXPECT_EQ(h.audio.CountEvent("e_spit_fire_hit"), 1u);
      EXPECT_FALSE(spit->activeSelf());
      // Back in the pool for the next shot.
      EXPECT_TRUE(SimplePool::IsInPool(spit));
    }
  }
}

TEST_F(Cannons, AimedCannonsKeepFiringOnGameTimeWithPooledShots) {
  PlayHarness h({
      "#######",
      "#.....#",
      "#.....#",
      "#.....#",
      "#######",
  });
  SBlock* block = AddBlock(h, BlockType::aimingCannon, h.CellCentre(3, 2));
  auto* cannon = block->GetComponent<AimedCannon>();
  cannon->coolDown = 0.5f;
  h.ClearRecords();
  // The bubble is hidden far to the right: the shots go right and burst on the wall.
  h.Frames(60 * 4);
  size_t hits = h.audio.CountEvent("e_spit_fire_hit");
  EXPECT_GE(hits, 6u);
  EXPECT_LE(hits, 8u);
  // The shots made ready when the cannon was made serve every shot.
  EXPECT_EQ(SimplePool::CloneCount(HazardParts::SpitPrefab()), AimedCannon::PRELOAD_SHOTS);
  // Removing the cannon's block takes its shots out of the air with it.
  cannon->coolDown = 0;
  h.Frames(3);
  ASSERT_GT(cannon->shotsInFlight(), 0);
  cannon->coolDown = 0.5f;
  h.section()->RemoveBlock(block);
  EXPECT_EQ(cannon->shotsInFlight(), 0);
  EXPECT_EQ(SimplePool::AvailableCount(HazardParts::SpitPrefab()), SimplePool::CloneCount(HazardParts::SpitPrefab()));
  block = AddBlock(h, BlockType::aimingCannon, h.CellCentre(3, 2));
  ASSERT_EQ(block->GetComponent<AimedCannon>(), cannon);
  // Stopped time stops the clock it reads.
  h.shotTimeManager()->StartStopTime(true);
  float last = cannon->lastShootTime();
  h.Frames(120);
  EXPECT_EQ(cannon->lastShootTime(), last);
}
