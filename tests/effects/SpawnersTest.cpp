/*
 * Checks two components that trigger shared emitters on their own: pops after a randomised
 * cooldown and sparkles scattered within a radius. The tests create the emitter first, then the
 * spawner, and step frame by frame, noting the game time whenever the particle count rises. The
 * assertions are about the waits between those times and where the particles appeared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/PopParticleSpawner.h"
#include "effects/PopParticles.h"
#include "effects/SparkleHere.h"
#include "effects/SparkleParticles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector2;

namespace {

class SpawnersTest : public EngineTest {
 protected:
  template <typename T>
  ParticleSystem* MakeEmitter() {
    GameObject* go = GameObject::Create("Emitter");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Longer than the longest run, 20 s, so no particle expires and hides a new one in the count;
    // zero speed keeps particles where they were born.
    ps->startLifetime = 100;
    ps->startSpeed = 0;
    go->AddComponent<T>();
    return ps;
  }
  // Game times of the frames in which the emitter's count went up.
  std::vector<float> RunAndRecord(ParticleSystem* ps, float seconds) {
    std::vector<float> times;
    int count = ps->particleCount();
    int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      // One entry per frame however many particles came, so times are only as fine as a frame. The
      // upper limits in the pop test allow 0.05 s, three frames, for this.
      if (ps->particleCount() > count) times.push_back(engine::Time::time);
      count = ps->particleCount();
    }
    return times;
  }
};

TEST_F(SpawnersTest, PopsFirstWithinOneToTwoCooldownsThenEveryCooldownPlusRandomness) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    // Clears the previous seed's objects, so one spawner at a time feeds the count.
    engine::Engine::Reset();
    engine::Random::Seed(seed);
    ParticleSystem* ps = MakeEmitter<PopParticles>();
    GameObject* go = GameObject::Create("Popper");
    go->transform().SetPosition({4, 5, 0});
    auto* spawner = go->AddComponent<PopParticleSpawner>();
    spawner->cooldown = 2;
    spawner->cooldownRandomness = 1;
    go->SetActive(false);
    RunFrames(1);
    const float enabledAt = engine::Time::time;
    // Switched on only after the cooldowns are set; the first wait is measured from here.
    go->SetActive(true);
    std::vector<float> pops = RunAndRecord(ps, 20);
    // Even the slowest run, 4 s and then 3 s a time, pops at 4, 7, 10, 13, 16 and 19.
    ASSERT_GE(pops.size(), 5u);
    EXPECT_GE(pops[0] - enabledAt, 2.0f);
    EXPECT_LE(pops[0] - enabledAt, 4.0f + 0.05f);
    for (size_t i = 1; i < pops.size(); ++i) {
      float wait = pops[i] - pops[i - 1];
      EXPECT_GE(wait, 2.0f) << i;
      EXPECT_LE(wait, 3.0f + 0.05f) << i;
    }
    EXPECT_EQ(ps->particles().back().position, Vector2(4, 5));
  }
}

TEST_F(SpawnersTest, SparklesComeNowAndThenWithinTheirRadius) {
  engine::Random::Seed(9);
  ParticleSystem* ps = MakeEmitter<SparkleParticles>();
  GameObject* go = GameObject::Create("Sparkly");
  go->transform().SetPosition({-3, 2, 0});
  auto* s = go->AddComponent<SparkleHere>();
  s->sparkleRadius = 0.75f;
  s->sparkleTime = 0.5f;
  s->SetEnabled(false);
  s->SetEnabled(true);  // the phase is picked on enabling
  std::vector<float> sparkles = RunAndRecord(ps, 10);
  ASSERT_GE(sparkles.size(), 15u);
  for (size_t i = 1; i < sparkles.size(); ++i) EXPECT_GT(sparkles[i] - sparkles[i - 1], 0.5f - 1e-4f);
  // Waits longer than 0.5 s cannot fit more than 20 into 10 s.
  EXPECT_LE(sparkles.size(), 20u);
  bool offCentre = false;
  for (const auto& p : ps->particles()) {
    float d = Vector2::Distance(p.position, {-3, 2});
    EXPECT_LE(d, 0.75f + 1e-4f);
    if (d > 0.1f) offCentre = true;
  }
  // The distance limit alone would also hold if the sparkles all appeared at the centre.
  EXPECT_TRUE(offCentre);
}

TEST_F(SpawnersTest, SpawnersWithoutTheirEmitterDoNothing) {
  GameObject* go = GameObject::Create("Lonely");
  go->AddComponent<SparkleHere>()->sparkleTime = 0.1f;
  go->AddComponent<PopParticleSpawner>()->cooldown = 0.1f;
  RunFrames(60);
  EXPECT_EQ(SparkleParticles::instance, nullptr);
  EXPECT_EQ(PopParticles::instance, nullptr);
}

}  // namespace
