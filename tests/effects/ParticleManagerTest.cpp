/*
 * Checks burst emission through the general particle manager and the emitters derived from it:
 * position, tint, speed, direction and the static instance pointer kept per type. Most tests build
 * an emitter on a seeded particle system, call one of the emit overloads and inspect the live
 * particles. Emitter settings such as colour, arc and speed persist between bursts, so several
 * tests emit twice to show what carries over and what is reset. Tests that depend on authored
 * speeds run a frame before the first burst.
 */
#include "effects/ParticleManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "effects/BounceParticles.h"
#include "effects/BubbleParticles.h"
#include "effects/BubbleSmokeParticles.h"
#include "effects/EffectTemplates.h"
#include "effects/ForegroundParticles.h"
#include "effects/KeyParticles.h"
#include "effects/LockParticles.h"
#include "effects/LonelynessParticles.h"
#include "effects/LoveParticles.h"
#include "effects/PopParticles.h"
#include "effects/SparkleParticles.h"
#include "effects/WaterParticles.h"
#include "effects/WaterSplashParticles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineTest.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector2;

namespace {

class ParticleManagerTest : public EngineTest {
 protected:
  // The particle system is added and configured before T, so it is already on the object when T
  // arrives. A lifetime of 5 s outlasts the longest run here, 2 s, so a count falls only through
  // Clear, and the fixed seed makes random speeds and directions repeatable.
  template <typename T>
  T* MakeEmitter(engine::MinMax speed = {1, 2}) {
    GameObject* go = GameObject::Create("Emitter");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->startSpeed = speed;
    ps->startLifetime = 5;
    ps->SetRandomSeed(7);
    return go->AddComponent<T>();
  }
  static ParticleSystem& PS(ParticleManager* m) { return *m->particleSystem(); }
  // Angle of a particle's flight, degrees in (-180, 180].
  static float Heading(const ParticleSystem::Particle& p) { return std::atan2(p.velocity.y, p.velocity.x) * engine::RAD2DEG; }
};

TEST_F(ParticleManagerTest, EmitMovesTheEmitterAndTintsTheBurst) {
  auto* m = MakeEmitter<ParticleManager>();
  m->Emit(6, {3, -2}, Color{1, 0, 0, 1});
  ASSERT_EQ(PS(m).particleCount(), 6);
  for (const auto& p : PS(m).particles()) {
    EXPECT_EQ(p.color, Color(1, 0, 0, 1));
    EXPECT_EQ(p.position, Vector2(3, -2));
  }
  EXPECT_EQ(Vector2(m->transform().position()), Vector2(3, -2));
  m->Emit(2, {1, 1});
  // Without a colour argument the tint is white again; the red of the first burst does not carry
  // over. New particles are at the back of the list.
  EXPECT_EQ(PS(m).particles().back().color, Color::white());
  m->Clear();
  EXPECT_EQ(PS(m).particleCount(), 0);
}

TEST_F(ParticleManagerTest, EmitNoColorKeepsTheColourAndTurnsTheEmitter) {
  auto* m = MakeEmitter<ParticleManager>();
  m->Emit(1, {0, 0}, Color{0, 0, 1, 1});
  m->Clear();
  const int before = engine::SequenceScheduler::runningCount();
  // The third argument is the time over which more particles follow the burst, the fourth the
  // emitter's rotation in degrees. With a time of 0 no sequence may be started.
  m->EmitNoColor(4, {2, 2}, 0, 90);
  EXPECT_EQ(PS(m).particleCount(), 4);
  // Clear removed the blue particle but not the emitter's colour, which this overload leaves
  // alone.
  EXPECT_EQ(PS(m).particles()[0].color, Color(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(m->transform().rotation(), 90);
  EXPECT_EQ(engine::SequenceScheduler::runningCount(), before) << "no emission over time";
}

TEST_F(ParticleManagerTest, EmitNoColorSpreadsTheSameCountOverTime) {
  auto* m = MakeEmitter<ParticleManager>();
  // Ten particles come at once, and up to ten more are spread over the following second.
  m->EmitNoColor(10, {0, 0}, 1, 0);
  EXPECT_EQ(PS(m).particleCount(), 10);
  RunFrames(60);  // one second
  // The initial burst is subtracted. The range below allows for waits rounded up to whole frames:
  // 7 frames instead of 6 gives 8 particles in 60 frames.
  const int overTime = PS(m).particleCount() - 10;
  // About one every 0.1 s.
  EXPECT_GE(overTime, 7);
  EXPECT_LE(overTime, 10);
  RunFrames(60);
  EXPECT_EQ(PS(m).particleCount() - 10, overTime) << "and then it stops";
}

TEST_F(ParticleManagerTest, EveryKindOfEmitterKeepsItsOwnInstance) {
  auto* general = MakeEmitter<ParticleManager>();
  auto* bubble = MakeEmitter<BubbleParticles>();
  auto* smoke = MakeEmitter<BubbleSmokeParticles>();
  // The derived types have their own static pointer, so creating them later must not replace the
  // general one.
  EXPECT_EQ(ParticleManager::instance, general);
  EXPECT_EQ(BubbleParticles::instance, bubble);
  EXPECT_EQ(BubbleSmokeParticles::instance, smoke);
  engine::Destroy(&bubble->gameObject());
  // A frame is run so the destruction has finished before the pointers are read.
  RunFrames(1);
  EXPECT_EQ(BubbleParticles::instance, nullptr);
  EXPECT_EQ(ParticleManager::instance, general);
}

TEST_F(ParticleManagerTest, TheLevelSceneHasOneOfEachEmitter) {
  // Emptied by hand, so the check below passes only if CreateEmitters sets it.
  ParticleManager::instance = nullptr;
  GameObject* root = EffectTemplates::CreateEmitters();
  ASSERT_NE(root, nullptr);
  EXPECT_NE(ParticleManager::instance, nullptr);
  EXPECT_NE(BubbleParticles::instance, nullptr);
  EXPECT_NE(BubbleSmokeParticles::instance, nullptr);
  EXPECT_NE(SparkleParticles::instance, nullptr);
  EXPECT_NE(WaterParticles::instance, nullptr);
  EXPECT_NE(WaterSplashParticles::instance, nullptr);
  EXPECT_NE(BounceParticles::instance, nullptr);
  EXPECT_NE(KeyParticles::instance, nullptr);
  EXPECT_NE(LockParticles::instance, nullptr);
  EXPECT_NE(LonelynessParticles::instance, nullptr);
  EXPECT_NE(PopParticles::instance, nullptr);
  EXPECT_NE(LoveParticles::instance, nullptr);
  EXPECT_NE(ForegroundParticles::instance, nullptr);
  EXPECT_NE(static_cast<ParticleManager*>(BubbleParticles::instance), ParticleManager::instance);
  BubbleParticles::instance->Emit(3, {1, 1});
  EXPECT_EQ(BubbleParticles::instance->particleSystem()->particleCount(), 3);
}

TEST_F(ParticleManagerTest, AFanIsAQuarterCircleAimedAlongItsRotation) {
  auto* b = MakeEmitter<BubbleParticles>({0.5f, 0.7f});
  RunFrames(1);  // the authored speeds are taken on the first frame
  struct Case {
    float speed, spread, lo, hi;
  };
  // The range is speed * (1 ± spread): 2 with 0.25 gives 1.5 to 2.5, and 4 with 0.5 gives 2 to 6.
  // A negative speed selects the authored range, and it comes last to show that the two overrides
  // before it did not destroy that range.
  const Case cases[] = {{2, 0.25f, 1.5f, 2.5f}, {4, 0.5f, 2, 6}, {-1, 0, 0.5f, 0.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    b->Clear();
    const Vector2 aim = Vector2{-1, 1}.normalized();
    b->Emit(50, {0, 0}, BubbleParticles::FanRotation(aim), c.speed, c.spread);
    ASSERT_EQ(PS(b).particleCount(), 50);
    EXPECT_EQ(PS(b).shapeArc, 90);
    for (const auto& p : PS(b).particles()) {
      float speed = p.velocity.magnitude();
      EXPECT_GE(speed, c.lo - 1e-4f);
      EXPECT_LE(speed, c.hi + 1e-4f);
      // The aim (-1, 1) lies at 135 degrees, so a 90 degree fan covers 90 to 180. That ends where
      // atan2 jumps to -180, hence the wrapped difference.
      EXPECT_LE(std::fabs(engine::Mathf::DeltaAngle(135, Heading(p))), 45.01f);
      EXPECT_EQ(p.color, Color::white());
    }
  }
}

TEST_F(ParticleManagerTest, AFullCircleBurstKeepsTheLastFanSpeed) {
  auto* b = MakeEmitter<BubbleParticles>({0.5f, 0.7f});
  RunFrames(1);
  // A spread of 0 narrows the speed range to exactly 3, which the plain burst below must still
  // use.
  b->Emit(1, {0, 0}, 0, 3, 0);
  b->Clear();
  b->Emit(40, {0, 0});
  EXPECT_EQ(PS(b).shapeArc, 360);
  bool behind = false;
  for (const auto& p : PS(b).particles()) {
    EXPECT_NEAR(p.velocity.magnitude(), 3, 1e-4);
    // At speed 3 about 45% of a full circle has y below -0.5, so 40 particles are ample to find
    // one.
    if (p.velocity.y < -0.5f) behind = true;
  }
  EXPECT_TRUE(behind) << "all round, not a fan";
  // The authored range is kept apart from the one in use, so the override leaves it intact.
  EXPECT_EQ(b->orgSpeedCurve().min, 0.5f);
  EXPECT_EQ(b->orgSpeedCurve().max, 0.7f);
}

TEST_F(ParticleManagerTest, WaterEmittersTurnTheirShape) {
  auto* w = MakeEmitter<WaterParticles>();
  auto* s = MakeEmitter<WaterSplashParticles>();
  RunFrames(1);
  PS(w).shapeArc = 30;
  w->Emit(20, {0, 0}, BubbleParticles::FanRotation({1, 0}));
  EXPECT_EQ(PS(w).shapeArc, 30) << "the arc is left as authored";
  // Half of the 30 degree arc on either side of +x; this is far from the jump at 180, so no
  // wrapping is needed.
  for (const auto& p : PS(w).particles()) EXPECT_LE(std::fabs(Heading(p)), 15.01f);
  w->Emit(1, {0, 0});
  // Unlike the aimed overload, the plain one does set the arc, and it also undoes the earlier
  // rotation.
  EXPECT_EQ(PS(w).shapeArc, 360);
  EXPECT_EQ(PS(w).shapeRotation, 0);

  // This emitter, in contrast, sets its own 90 degree arc when aimed, and takes a tint as well.
  s->Emit(20, {0, 0}, BubbleParticles::FanRotation({0, -1}), Color{0, 0, 1, 1});
  EXPECT_EQ(PS(s).shapeArc, 90);
  for (const auto& p : PS(s).particles()) {
    EXPECT_LE(std::fabs(engine::Mathf::DeltaAngle(-90, Heading(p))), 45.01f);
    EXPECT_EQ(p.color, Color(0, 0, 1, 1));
  }
  s->Emit(1, {0, 0});
  EXPECT_EQ(PS(s).shapeArc, 360);
  EXPECT_EQ(PS(s).particles().back().color, Color::white());
}

TEST_F(ParticleManagerTest, WithoutAParticleSystemNothingHappens) {
  GameObject* go = GameObject::Create("Bare");
  // No ParticleSystem is added, so the plain, aimed and timed emits and Clear must all cope with a
  // null pointer.
  auto* m = go->AddComponent<BubbleParticles>();
  m->Emit(5, {1, 1});
  m->Emit(5, {1, 1}, 0, 2, 0.5f);
  m->EmitNoColor(5, {1, 1}, 1, 0);
  m->Clear();
  EXPECT_EQ(m->particleSystem(), nullptr);
}

}  // namespace
