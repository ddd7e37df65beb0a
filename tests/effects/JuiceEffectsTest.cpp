/*
 * Spawns pooled line effects and checks their starting shape, how scale, width and position change
 * with time, and their return to the pool. Expected values are mostly read from the animation
 * component itself, so retuning a template does not break the tests. The pool is static state
 * shared between tests, so the fixture empties it before tearing down the engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/BlinkAnimation.h"
#include "effects/EffectTemplates.h"
#include "effects/JuiceLine.h"
#include "effects/SquareAmination.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "level/Prefab.h"
#include "level/SimplePool.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

class JuiceEffectsTest : public EngineTest {
 protected:
  void TearDown() override {
    SimplePool::Clear();
    EngineTest::TearDown();
  }
};

TEST_F(JuiceEffectsTest, ARingSitsOnTheUnitCircle) {
  GameObject* ring = SimplePool::Spawn(EffectTemplates::JumpJuice(), {0, 0, 0}, 0);
  auto* blink = ring->GetComponent<BlinkAnimation>();
  ASSERT_NE(blink, nullptr);
  auto* line = blink->lineRenderer();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(ring->GetComponent<JuiceLine>()->lineRenderer(), line);
  ASSERT_EQ(line->positionCount(), blink->pointCount);
  // Local points let the transform's scale grow the ring; with a unit circle, localScale is then
  // the radius.
  EXPECT_FALSE(line->useWorldSpace);
  for (int i = 0; i < line->positionCount(); ++i) {
    Vector2 p = line->GetPosition(i);
    EXPECT_NEAR(p.magnitude(), 1, 1e-5);
    float expected = 90 + 360.0f / blink->pointCount * i;  // from the up direction, counter-clockwise
    // The expected angle climbs from 90 towards 450 while atan2 stays within -180 to 180, so the
    // difference must be taken modulo 360: 270 and -90 are the same direction.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(expected, std::atan2(p.y, p.x) * engine::RAD2DEG), 0, 1e-3);
  }
}

TEST_F(JuiceEffectsTest, ARingGrowsThinsOutAndGoesBackToThePool) {
  const Prefab& prefab = EffectTemplates::JumpJuice();
  GameObject* ring = SimplePool::Spawn(prefab, {2, 3, 0}, 0);
  auto* blink = ring->GetComponent<BlinkAnimation>();
  auto* line = blink->lineRenderer();
  EXPECT_FLOAT_EQ(ring->transform().localScale().x, blink->startScale);
  EXPECT_FLOAT_EQ(line->widthMultiplier, blink->startWidth);
  RunFrames(6);
  EXPECT_GT(ring->transform().localScale().x, blink->startScale);
  EXPECT_LT(line->widthMultiplier, blink->startWidth);
  // Seconds become frames at 60 per second, rounded up with two to spare: a widthTime of 0.5 would
  // give 32.
  const int frames = static_cast<int>(std::ceil(blink->widthTime * 60)) + 2;
  RunFrames(frames);
  EXPECT_TRUE(SimplePool::IsInPool(ring));
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_NEAR(ring->transform().localScale().x, blink->endScale, 1e-3);
}

TEST_F(JuiceEffectsTest, ARingTakenFromThePoolAgainStartsOver) {
  const Prefab& prefab = EffectTemplates::BounceJuice();
  // The second pass gets the clone that the first left at its end scale and width, so the same
  // start checks then prove that spawning resets it.
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    GameObject* ring = SimplePool::Spawn(prefab, {0, 0, 0}, 0);
    auto* blink = ring->GetComponent<BlinkAnimation>();
    EXPECT_FLOAT_EQ(ring->transform().localScale().x, blink->startScale);
    EXPECT_FLOAT_EQ(blink->lineRenderer()->widthMultiplier, blink->startWidth);
    RunFrames(static_cast<int>(std::ceil(blink->widthTime * 60)) + 2);
    EXPECT_TRUE(SimplePool::IsInPool(ring));
  }
  EXPECT_EQ(SimplePool::CloneCount(prefab), 1) << "one clone, used twice";
}

TEST_F(JuiceEffectsTest, ASquareFollowsItsCurvesTurnedWithTheObject) {
  const Prefab& prefab = EffectTemplates::LandJuice();
  GameObject* parent = GameObject::Create("Block");
  GameObject* square = SimplePool::Spawn(prefab, {0, 0, 0}, 0);
  // Set up while inactive, because startPosition is taken on activation and has to see the new
  // parent and local position.
  square->SetActive(false);
  square->transform().SetParent(&parent->transform());
  square->transform().SetLocalPosition({1, 1, 0});
  square->transform().SetRotation(90);  // up along -x
  auto* anim = square->GetComponent<SquareAmination>();
  anim->lifetime = 0.5f;
  anim->xScale = engine::AnimationCurve::Linear(0, 1, 1, 3);
  anim->yScale = engine::AnimationCurve::Linear(0, 2, 1, 0);
  anim->xPos = engine::AnimationCurve::Constant(0, 1, 0);
  anim->yPos = engine::AnimationCurve::Linear(0, 0, 1, 1);
  square->SetActive(true);
  EXPECT_EQ(anim->startPosition(), Vector3(1, 1, 0));
  RunFrames(15);  // a quarter second: p = 0.5
  // Read from the clock instead of assuming 0.5, so a frame of offset cannot upset the tighter
  // curve checks below.
  float p = anim->time() / anim->lifetime;
  EXPECT_NEAR(p, 0.5f, 0.02f);
  // Curves are sampled at the lifetime fraction, not in seconds: at p = 0.5, x is 2 and y is 1.
  EXPECT_NEAR(square->transform().localScale().x, 1 + 2 * p, 1e-4);
  EXPECT_NEAR(square->transform().localScale().y, 2 - 2 * p, 1e-4);
  // Moving "up" by yPos, which the rotation turns to -x.
  EXPECT_NEAR(square->transform().localPosition().x, 1 - p, 1e-4);
  EXPECT_NEAR(square->transform().localPosition().y, 1, 1e-4);
  // 35 frames in total, about 0.58 s, which is past the 0.5 s lifetime.
  RunFrames(20);
  EXPECT_TRUE(SimplePool::IsInPool(square));
  EXPECT_EQ(square->transform().parent(), nullptr) << "it leaves the block it landed on";

  // Reused: its clock starts again from where it is placed.
  GameObject* again = SimplePool::Spawn(prefab, {5, 5, 0}, 0);
  EXPECT_EQ(again, square);
  EXPECT_EQ(anim->time(), 0);
  EXPECT_EQ(anim->startPosition(), Vector3(5, 5, 0));
}

}  // namespace
