/*
 * Drives ParticleSystem in two ways, by running game frames and by calling Simulate() with a
 * chosen time step, then checks the particle list or the rendered picture. System() makes an
 * object with a white sprite, and the test sets the start values before it emits, as particles
 * take them on at birth. Render() does not age particles, so a picture shows the state the last
 * step left. Time::timeScale is shared by all systems and is set back to 1 after use.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleSystemTest : public RenderTest {
 protected:
  ParticleSystem* System(Vector2 at = {0, 0}) {
    auto* go = GameObject::Create("Particles");
    go->transform().SetLocalPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->sprite = White();
    return ps;
  }
  // Counts over the whole picture, so a particle left anywhere is found, not just one at a sampled
  // point.
  static int CountColour(const Image& img, Color32 c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += Close(img.GetPixel(x, y), c, 10) ? 1 : 0;
    return n;
  }
};

TEST_F(ParticleSystemTest, EmittedParticlesShowAndAreGoneAfterTheirLifetime) {
  auto* ps = System({1, 1});
  ps->startSpeed = 0;
  ps->startSize = 1;
  ps->startLifetime = 0.5f;
  ps->startColor = {1, 0, 1, 1};
  RunFrames(1);
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 3);
  RunFrames(1);
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {1, 1}), C32(1, 0, 1)));
  EXPECT_TRUE(Near(At(img, {-1, -1}), C32(0, 0, 0)));
  RunFrames(30);  // half a second and more
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(CountColour(Render(), C32(1, 0, 1)), 0);
}

TEST_F(ParticleSystemTest, DirectionsStayInTheArcAndSpeedsInTheirRange) {
  auto* ps = System();
  ps->shapeArc = 90;
  ps->shapeRotation = 90;                // the arc starts straight up...
  ps->transform().SetLocalRotation(90);  // ...and the object turns it to the left: 180° to 270°
  ps->startSpeed = {2, 3};
  ps->Emit(200);
  for (const auto& p : ps->particles()) {
    float angle = std::atan2(p.velocity.y, p.velocity.x) * RAD2DEG;
    // atan2 gives -180 to 180 degrees, while the expected arc is 180 to 270: a direction of -120
    // becomes 240.
    if (angle < 0) angle += 360;
    EXPECT_GE(angle, 180 - 1e-3f);
    EXPECT_LE(angle, 270 + 1e-3f);
    EXPECT_GE(p.velocity.magnitude(), 2 - 1e-4f);
    EXPECT_LE(p.velocity.magnitude(), 3 + 1e-4f);
  }
}

TEST_F(ParticleSystemTest, GravityPullsDown) {
  auto* ps = System({0, 2});
  ps->startSpeed = 0;
  ps->startLifetime = 10;
  ps->gravityModifier = 1;
  ps->Emit(1);
  ps->Simulate(0.5f);
  // Stops here if the particle is gone, as the next line takes the first element.
  ASSERT_EQ(ps->particleCount(), 1);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(p.velocity.y, -ParticleSystem::GRAVITY * 0.5f, 1e-4f);
  // One step changes the velocity first and then moves with the new one: 0.5 s at -GRAVITY * 0.5
  // is a fall of GRAVITY * 0.25. The exact curve would give half of that, so the result depends on
  // the step length.
  EXPECT_NEAR(p.position.y, 2 - ParticleSystem::GRAVITY * 0.25f, 1e-4f);
  EXPECT_NEAR(p.position.x, 0, 1e-5f);
}

TEST_F(ParticleSystemTest, SizeAndColourChangeOverLife) {
  auto* ps = System();
  ps->startSpeed = 0;
  ps->startLifetime = 10;
  ps->startSize = 2;
  ps->sizeOverLifetime = [](float t) { return 1 - t; };
  ps->colorOverLifetime = [](float t) { return Color{1, 1 - t, 1 - t, 1}; };
  ps->Emit(1);
  Image young = Render();
  EXPECT_TRUE(Near(At(young, {0.9f, 0}), C32(1, 1, 1)));
  // At age 5 of 10 the functions get t = 0.5. The size is 2 * 0.5 = 1, reaching 0.5 from the
  // centre, so 0.4 is covered and 0.6 is not.
  ps->Simulate(5);  // half way through its life: half its size, half way to red
  Image old = Render();
  EXPECT_TRUE(Near(At(old, {0.4f, 0}), C32(1, 0.5f, 0.5f)));
  EXPECT_TRUE(Near(At(old, {0.6f, 0}), C32(0, 0, 0)));
}

TEST_F(ParticleSystemTest, GameTimeStopsThemUnlessUnscaled) {
  auto* scaled = System({-2, 0});
  auto* unscaled = System({2, 0});
  unscaled->useUnscaledTime = true;
  for (auto* ps : {scaled, unscaled}) {
    ps->startSpeed = 0;
    ps->startLifetime = 0.2f;
  }
  RunFrames(1);
  scaled->Emit(5);
  unscaled->Emit(5);
  // Scaled time stands still from here, so the first system's particles do not age, while the
  // second's outlive their 0.2 s.
  Time::timeScale = 0;
  RunFrames(20);
  EXPECT_EQ(scaled->particleCount(), 5);
  EXPECT_EQ(unscaled->particleCount(), 0);
  // The stopped particles go on ageing from where they were and now run out too.
  Time::timeScale = 1;
  RunFrames(20);
  EXPECT_EQ(scaled->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitParamsOverrideAndClearAndLimitsHold) {
  auto* ps = System();
  ps->maxParticles = 10;
  EmitParams params;
  params.position = Vector2{3, -3};
  params.velocity = Vector2{0, 1};
  params.startColor = Color{0, 1, 0, 1};
  params.startSize = 0.5f;
  // 25 are asked for, but maxParticles cuts that to 10 without failing the call.
  ps->Emit(params, 25);
  EXPECT_EQ(ps->particleCount(), 10);
  for (const auto& p : ps->particles()) {
    EXPECT_EQ(p.position, (Vector2{3, -3}));
    EXPECT_EQ(p.velocity, (Vector2{0, 1}));
    EXPECT_EQ(p.color, (Color{0, 1, 0, 1}));
  }
  // The velocity has not moved them yet, since no time has passed since Emit().
  EXPECT_TRUE(Near(At(Render(), {3, -3}), C32(0, 1, 0)));
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, PlayingEmitsAtItsRateUntilStopped) {
  auto* ps = System();
  ps->rateOverTime = 30;
  // Long enough that none dies during the test, so the count equals the number emitted: 30 per
  // second for one second.
  ps->startLifetime = 100;
  ps->Play();
  ps->Simulate(1.0f);
  EXPECT_EQ(ps->particleCount(), 30);
  // A plain Stop() ends emission but leaves living particles alone; Stop(true) below removes them
  // as well.
  ps->Stop();
  ps->Simulate(1.0f);
  EXPECT_EQ(ps->particleCount(), 30);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  auto* a = System();
  auto* b = System();
  a->SetRandomSeed(42);
  b->SetRandomSeed(42);
  // The first system draws all its random numbers before the second starts, so equal results also
  // need a generator per system: with a shared one the second would carry on where the first
  // ended.
  a->Emit(20);
  b->Emit(20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}

}  // namespace
