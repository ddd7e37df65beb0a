/*
 * Follows a power item through its life: the bubble touches it, the jumps are refilled and the
 * gravity scale set, the item moves out of the way, and after a delay it returns to its block. The
 * first suite runs that path for both kinds; the second checks the limits, namely what can take
 * the item and what does or does not bring it back. Contacts are made by MoveBubble followed by
 * frames, since the move alone sets off nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bubble/Bubble.h"
#include "bubble/BubbleTemplate.h"
#include "bubble/ShotManager.h"
#include "bubble/ShotTemplate.h"
#include "effects/ParticleManager.h"
#include "elements/GoalTestSupport.h"
#include "elements/PowerItem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector2;

namespace {

PowerItem* ItemOf(SBlock* block) { return block ? block->GetComponentInChildren<PowerItem>() : nullptr; }

int GeneralParticles() {
  return ParticleManager::instance && ParticleManager::instance->particleSystem()
             ? ParticleManager::instance->particleSystem()->particleCount()
             : 0;
}

// A legend cell and the gravity scale the bubble must have after taking that item.
struct Kind {
  char cell;
  float gravity;
};

}  // namespace

class PowerItemTest : public GoalTest, public ::testing::WithParamInterface<Kind> {
 protected:
  static std::vector<std::string> Room() {
    return {
        "#........#",
        "#........#",
        "#.@..O.o.#",
        "##########",
    };
  }
};

TEST_P(PowerItemTest, TouchedWithAFullBudgetItStillRefillsMovesAwaySetsGravityAndComesBack) {
  GoalPlay p(Room());
  SBlock* block = p.level.Block(GetParam().cell);
  PowerItem* item = ItemOf(block);
  ASSERT_NE(item, nullptr);
  p.h.Spawn();
  ASSERT_EQ(p.h.shotManager()->normalJumps, ShotTemplate::TOTAL_NORMAL_JUMPS);
  p.h.ClearRecords();
  const Vector2 home = block->transform().position();
  // Particles may already be alive, so the burst is measured as a difference.
  const int particlesBefore = GeneralParticles();

  p.MoveBubble(home);
  p.h.Frames(2);
  EXPECT_EQ(p.h.audio.CountEvent("bub_hit_refresh"), 1u);
  // The budget was already full, so this number can't show the refill; the sound above does.
  EXPECT_EQ(p.h.shotManager()->normalJumps, ShotTemplate::TOTAL_NORMAL_JUMPS);
  EXPECT_FLOAT_EQ(p.h.bubble().currentGravityScale(), GetParam().gravity);
  EXPECT_FLOAT_EQ(item->gravityScale, GetParam().gravity);
  EXPECT_TRUE(item->isAway());
  // The item itself is shifted to the right while its block stays, which is why a local position
  // of zero later means home.
  EXPECT_FLOAT_EQ(item->transform().position().x, home.x + PowerItem::AWAY_DISTANCE);
  EXPECT_FLOAT_EQ(item->transform().position().y, home.y);
  EXPECT_GE(GeneralParticles() - particlesBefore, PowerItem::BURST_COUNT);

  // Back at the block's centre after respawnTime of game time, with a flash that fades out.
  int frames = p.h.RunUntil([&] { return !item->isAway(); }, 600);
  ASSERT_GT(frames, 0);
  // RunUntil returns frames, at 60 a second, so 120 frames would be 2 s. The tolerance of 0.05 s
  // is three frames, which covers the two already run after the move.
  EXPECT_NEAR(static_cast<float>(frames) / 60.0f, PickupParts::POWER_RESPAWN_TIME, 0.05f);
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 0);
  EXPECT_FLOAT_EQ(item->transform().localPosition().y, 0);
  EXPECT_EQ(p.h.audio.CountEvent("refresh_respawn"), 1u);
  engine::SpriteRenderer* flash = item->highlightRenderer.Get();
  ASSERT_NE(flash, nullptr);
  EXPECT_TRUE(flash->enabled());
  p.h.Frames(10);
  EXPECT_GT(flash->color.a, 0.0f);
  EXPECT_LT(flash->color.a, 1.0f);
  // After 10 frames, a sixth of a second, the flash is partly faded; after 50 in all it is
  // switched off.
  p.h.Frames(40);
  EXPECT_FALSE(flash->enabled());
}

INSTANTIATE_TEST_SUITE_P(BothKinds, PowerItemTest,
                         ::testing::Values(Kind{'O', PickupParts::POWER_GRAVITY},
                                           Kind{'o', PickupParts::POWER_NOGRAV_GRAVITY}),
                         [](const auto& info) { return info.param.cell == 'O' ? "Power" : "PowerNograv"; });

class PowerItemLifeTest : public GoalTest {
 protected:
  static std::vector<std::string> Room() {
    return {
        "#......#",
        "#......#",
        "#.@..O.#",
        "########",
    };
  }
};

TEST_F(PowerItemLifeTest, AnEmptyBudgetIsRefilled) {
  GoalPlay p(Room());
  p.h.Spawn();
  // Emptied after the spawn, because a spawn refills the jumps.
  p.h.shotManager()->normalJumps = 0;
  p.MoveBubble(p.level.Find('O'));
  p.h.Frames(2);
  EXPECT_EQ(p.h.shotManager()->normalJumps, ShotTemplate::TOTAL_NORMAL_JUMPS);
}

TEST_F(PowerItemLifeTest, OnlyTheDelayBringsATakenItemBackNotADeathOrASpawn) {
  GoalPlay p(Room());
  PowerItem* item = ItemOf(p.level.Block('O'));
  p.h.Spawn();
  p.MoveBubble(p.level.Find('O'));
  p.h.Frames(2);
  ASSERT_TRUE(item->isAway());
  p.h.bubble().Kill();
  p.h.RunUntil([&] { return p.h.bubble().isDead() && p.h.bubble().isHidden(); }, 30);
  p.h.Spawn();
  p.h.Frames(5);
  // The spawn has reset the section, yet the item is still away: its return hangs on the delay
  // alone.
  EXPECT_TRUE(item->isAway());
  EXPECT_TRUE(p.h.RunUntil([&] { return !item->isAway(); }, 240) > 0);
}

TEST_F(PowerItemLifeTest, ABubbleThatDiesOnTheItemDoesNotTakeItAgainInItsHidingPlace) {
  GoalPlay p(Room());
  PowerItem* item = ItemOf(p.level.Block('O'));
  const Vector2 home = p.level.Find('O');
  p.h.Spawn();
  p.MoveBubble(home);
  p.h.Frames(2);
  ASSERT_TRUE(item->isAway());
  // The bubble hides 100 to the right of where it died: right on the taken item.
  p.h.bubble().Kill();
  p.h.Frames(10);
  ASSERT_TRUE(p.h.bubble().isHidden());
  // The test has force only if both are in the same place, so that is asserted first. Being taken
  // there would show as a second bub_hit_refresh.
  ASSERT_NEAR(p.h.bubble().position().x, item->transform().position().x, 0.01f);
  EXPECT_EQ(p.h.audio.CountEvent("bub_hit_refresh"), 1u);
  EXPECT_FLOAT_EQ(item->transform().position().x, home.x + PowerItem::AWAY_DISTANCE);
  p.h.RunUntil([&] { return !item->isAway(); }, 240);
  // Time for a second return, which would follow if the item had been taken again in the meantime.
  p.h.Frames(200);
  EXPECT_EQ(p.h.audio.CountEvent("refresh_respawn"), 1u);
}

TEST_F(PowerItemLifeTest, OnlyTheBubbleTakesIt) {
  GoalPlay p(Room());
  PowerItem* item = ItemOf(p.level.Block('O'));
  engine::GameObject* stone = engine::GameObject::Create("Stone");
  stone->transform().SetPosition(p.h.Find('@'));
  stone->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::kinematicBody);
  stone->AddComponent<engine::CircleCollider2D>(0.3f);
  p.h.Frame();
  stone->transform().SetPosition(p.level.Find('O'));
  p.h.Frames(2);
  EXPECT_FALSE(item->isAway());
  EXPECT_EQ(p.h.audio.CountEvent("bub_hit_refresh"), 0u);
}
