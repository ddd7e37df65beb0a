/*
 * Exercises keys and locks in one small room: using either key uses both, opens the two plain
 * locks and closes the inverse one, and a respawn undoes it. GoalPlay builds the room, and the
 * tests then set off keys by contact, by the block's attach and bump marks or by calling
 * DisappearAll. ExpectFresh and ExpectUsed describe the two states, so that a test reads as a
 * sequence of them. Sparkles, glyph movement and world colours have tests of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/KeyParticles.h"
#include "effects/LockParticles.h"
#include "elements/ElementColors.h"
#include "elements/GoalTestSupport.h"
#include "elements/Key.h"
#include "elements/KeyBlock.h"
#include "elements/LockCircle.h"
#include "elements/Wobble.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector2;

namespace {

Key* KeyOf(SBlock* block) { return block ? block->GetComponent<Key>() : nullptr; }

// A lock is closed while its Body child is active. A missing block or child also gives false,
// which reads as open.
bool Closed(SBlock* lock) {
  engine::GameObject* body = Child(lock, "Body");
  return body && body->activeSelf();
}

// A missing emitter or particle system counts as zero, so a test that expects zero must first know
// that the emitter exists.
int Sparkles(ParticleManager* emitter) {
  return emitter && emitter->particleSystem() ? emitter->particleSystem()->particleCount() : 0;
}

}  // namespace

class KeyTest : public GoalTest {
 protected:
  // Two keys, two locks and an inverse lock.
  static std::vector<std::string> Room() {
    return {
        "#.........#",
        "#.@.....L.#",
        "#.K...K.L.#",
        "#.......U.#",
        "###########",
    };
  }

  // Blocks are numbered in reading order: key 0 is the left one, lock 0 the upper one. The inverse
  // lock mirrors the plain ones, so it is open while they are closed.
  void ExpectFresh(GoalPlay& p) {
    for (int i = 0; i < 2; ++i) {
      Key* key = KeyOf(p.level.Block('K', i));
      EXPECT_FALSE(key->isDisappeared()) << i;
      EXPECT_EQ(key->childRenderer->color, ElementColors::Lock()) << i;
      EXPECT_TRUE(key->componentsToDisable[0]->enabled()) << i;
    }
    EXPECT_TRUE(Closed(p.level.Block('L', 0)));
    EXPECT_TRUE(Closed(p.level.Block('L', 1)));
    EXPECT_FALSE(Closed(p.level.Block('U')));
  }
  void ExpectUsed(GoalPlay& p) {
    for (int i = 0; i < 2; ++i) {
      Key* key = KeyOf(p.level.Block('K', i));
      EXPECT_TRUE(key->isDisappeared()) << i;
      EXPECT_EQ(key->childRenderer->color, PickupParts::KEY_DISABLED_COLOR) << i;
      EXPECT_FALSE(key->componentsToDisable[0]->enabled()) << i;
    }
    EXPECT_FALSE(Closed(p.level.Block('L', 0)));
    EXPECT_FALSE(Closed(p.level.Block('L', 1)));
    EXPECT_TRUE(Closed(p.level.Block('U')));
  }
};

TEST_F(KeyTest, EveryKeyKnowsEveryKeyAndLockAndTheLevelStartsLocked) {
  GoalPlay p(Room());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(KeyOf(p.level.Block('K', i))->keyCount(), 2u);
    // The inverse lock counts among a key's locks: two plain ones and it make three.
    EXPECT_EQ(KeyOf(p.level.Block('K', i))->lockCount(), 3u);
  }
  ExpectFresh(p);
}

TEST_F(KeyTest, TouchingOneKeyUsesBothOpensEveryLockAndUnlocksTwice) {
  GoalPlay p(Room());
  p.h.Spawn();
  // Spawning resets the section, so the records are cleared after it and the count below covers
  // the touch alone.
  p.h.ClearRecords();
  p.MoveBubble(p.level.Find('K', 0));
  p.h.Frames(2);
  ExpectUsed(p);
  EXPECT_EQ(p.h.audio.CountEvent("gate_unlock"), 2u);
  // Touching the other key, sticking to it or bumping into it changes nothing more.
  p.MoveBubble(p.level.Find('K', 1));
  p.h.Frames(2);
  p.level.Block('K', 1)->MarkBubbleAttach(true);
  p.level.Block('K', 1)->MarkBubbleKiss();
  EXPECT_EQ(p.h.audio.CountEvent("gate_unlock"), 2u);
}

TEST_F(KeyTest, StickingToAKeyUsesTheKeys) {
  GoalPlay p(Room());
  p.level.Block('K', 1)->MarkBubbleAttach(true);
  ExpectUsed(p);
}

TEST_F(KeyTest, OnlyTheBubbleUsesTheKeys) {
  GoalPlay p(Room());
  engine::GameObject* stone = engine::GameObject::Create("Stone");
  stone->transform().SetPosition(p.h.Find('@'));
  stone->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::kinematicBody);
  stone->AddComponent<engine::CircleCollider2D>(0.3f);
  // One frame away from the keys first, so that the move onto the key is a new contact like the
  // bubble's own.
  p.h.Frame();
  stone->transform().SetPosition(p.level.Find('K'));
  p.h.Frames(2);
  ExpectFresh(p);
}

TEST_F(KeyTest, ABumpWhileRunningAlongTheFloorUsesTheKeysButLettingGoDoesNot) {
  GoalPlay p(Room());
  p.level.Block('K', 1)->MarkBubbleAttach(false);
  ExpectFresh(p);
  p.level.Block('K', 1)->MarkBubbleKiss();
  ExpectUsed(p);
}

TEST_F(KeyTest, TheRespawnClosesTheLocksAgainAndHidesTheInverseLock) {
  GoalPlay p(Room());
  p.h.Spawn();
  KeyOf(p.level.Block('K', 1))->DisappearAll();
  ExpectUsed(p);
  p.h.bubble().Kill();
  p.h.RunUntil([&] { return p.h.bubble().isHidden(); }, 30);
  // Death alone changes nothing; the next spawn does.
  ExpectUsed(p);
  p.h.Spawn();
  ExpectFresh(p);
}

TEST_F(KeyTest, FreshKeysSparkleAndUsedOnesDoNot) {
  GoalPlay p(Room());
  ASSERT_NE(KeyParticles::instance, nullptr);
  p.h.Frames(90);
  EXPECT_GT(Sparkles(KeyParticles::instance), 0);
  KeyOf(p.level.Block('K', 0))->DisappearAll();
  // No frame runs between the call and this count, so the particles are cleared as part of
  // DisappearAll.
  EXPECT_EQ(Sparkles(KeyParticles::instance), 0) << "using the keys clears their sparkles";
  p.h.Frames(90);
  EXPECT_EQ(Sparkles(KeyParticles::instance), 0);
}

TEST_F(KeyTest, TheLockGlyphWandersInsideItsCircleAndSparkles) {
  GoalPlay p(Room());
  engine::Transform* centre = p.level.Block('L')->transform().Find("Body/LockCentre");
  ASSERT_NE(centre, nullptr);
  auto* glyph = centre->gameObject().GetComponentInChildren<LockCircle>();
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->spriteRenderer->color, ElementColors::Lock());
  // The local position's length is the distance from the circle's centre. The bound at the end
  // allows LOCK_GLYPH_SPEED / 30 beyond the radius, which is two frames of travel at 60 frames a
  // second.
  float farthest = 0, travelled = 0;
  Vector2 last = glyph->transform().localPosition();
  for (int i = 0; i < 600; ++i) {
    p.h.Frame();
    Vector2 now = glyph->transform().localPosition();
    farthest = std::max(farthest, now.magnitude());
    travelled += (now - last).magnitude();
    last = now;
    // Turning back changes the direction alone, not the speed.
    EXPECT_NEAR(glyph->velocity().magnitude(), PickupParts::LOCK_GLYPH_SPEED, 1e-4f);
  }
  EXPECT_GT(travelled, 1.0f);
  // It turns back once past the radius, so it never gets much beyond it.
  EXPECT_LT(farthest, PickupParts::LOCK_GLYPH_RADIUS + PickupParts::LOCK_GLYPH_SPEED / 30.0f);
  EXPECT_GT(Sparkles(LockParticles::instance), 0);
}

TEST_F(KeyTest, TheWorldsLockColourTintsKeysAndGlyphsWhenTheSectionIsReady) {
  const engine::Color violet = engine::Color::FromRGB(0xB388FF);
  // Set before the room is built, because the colours are taken when the section becomes ready.
  ElementColors::currentColor = [violet](const std::string& key) -> std::optional<engine::Color> {
    if (key == "lock") return violet;
    return std::nullopt;
  };
  GoalPlay p(Room());
  // Cleared at once, so that it can't leak into other tests. The violet after the respawn below
  // must then come from what the key kept, not from a new lookup.
  ElementColors::currentColor = nullptr;
  EXPECT_EQ(KeyOf(p.level.Block('K'))->childRenderer->color, violet);
  p.h.Spawn();
  KeyOf(p.level.Block('K'))->DisappearAll();
  p.h.Spawn();
  EXPECT_EQ(KeyOf(p.level.Block('K'))->childRenderer->color, violet) << "a used key gets the world's colour back";
  auto* glyph = p.level.Block('L')->GetComponentInChildren<LockCircle>();
  EXPECT_EQ(glyph->spriteRenderer->color, violet);
}
