/*
 * Places a start position in a small walled level, calls Spawn once and checks that the bubble
 * appears at that spot, that one spawn event is counted and that sparkles are added.
 */
#include <gtest/gtest.h>

#include "bubble/Bubble.h"
#include "effects/SparkleParticles.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "play/StartPosition.h"
#include "support/EngineTest.h"
#include "support/PlayHarness.h"

class StartPositionTest : public EngineTest {};

TEST_F(StartPositionTest, SpawnsTheBubbleThereWithASparkleCloseBy) {
  PlayHarness h({"#.....#", "#.....#", "#.....#", "#######"});
  engine::GameObject* mouth = engine::GameObject::Create("Mouth");
  mouth->transform().SetPosition({2.25f, 2.75f, 0});
  ASSERT_NE(SparkleParticles::instance, nullptr);
  // The particle system may already hold particles, so only the growth is compared. No frame runs
  // in between that could age any out.
  const int before = SparkleParticles::instance->particleSystem()->particleCount();
  mouth->AddComponent<StartPosition>()->Spawn();
  EXPECT_FALSE(h.bubble().isHidden());
  EXPECT_FLOAT_EQ(h.bubble().position().x, 2.25f);
  EXPECT_FLOAT_EQ(h.bubble().position().y, 2.75f);
  EXPECT_EQ(h.CountEvent("OnSpawn"), 1);
  const auto& particles = SparkleParticles::instance->particleSystem()->particles();
  ASSERT_EQ(static_cast<int>(particles.size()) - before, StartPosition::SPARKLE_COUNT);
}
