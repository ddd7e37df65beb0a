#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class OneWayTest : public EngineTest {
 protected:
  // A thin platform at y = 0 whose up side is `rotation` degrees from world up.
  GameObject* Platform(float rotation = 0) {
    auto* p = Block("Platform", {0, 0}, {4, 0.2f}, "OneWay");
    p->transform().SetRotation(rotation);
    p->GetComponent<BoxCollider2D>()->SetOneWay(true);
    log = p->AddComponent<ContactRecorder>();
    return p;
  }
  GameObject* Thrown(Vector2 from, Vector2 velocity, float gravityScale = 1) {
    auto* b = Ball("Ball", from, 0.25f);
    auto* rb = b->GetComponent<Rigidbody2D>();
    rb->SetVelocity(velocity);
    rb->SetGravityScale(gravityScale);
    return b;
  }
  ContactRecorder* log = nullptr;
};

TEST_F(OneWayTest, RisingFromBelowPassesThroughThenLandsOnTop) {
  Platform();
  auto* ball = Thrown({0, -1}, {0, 8});
  float top = -10;
  for (int i = 0; i < 120; ++i) {
    RunFrames(1, STEP);
    top = std::max(top, ball->transform().position().y);
    if (ball->transform().position().y > 0.4f) {
      EXPECT_TRUE(log->calls.empty()) << "no contact on the way up";
    }
  }
  EXPECT_GT(top, 1.0f) << "went through";
  EXPECT_NEAR(ball->transform().position().y, 0.1f + 0.25f, 0.02f) << "came down and rests on top";
  ASSERT_EQ(log->calls.size(), 1u);
  EXPECT_EQ(log->calls[0].kind, "enter");
}

TEST_F(OneWayTest, ComingFromTheSidePassesThrough) {
  Platform();
  auto* ball = Thrown({-3, 0}, {6, 0}, 0);
  RunFrames(60, STEP);
  EXPECT_GT(ball->transform().position().x, 3.0f);
  EXPECT_TRUE(log->calls.empty());
}

TEST_F(OneWayTest, TurnedPlatformHoldsFromItsOwnUpSide) {
  Platform(180);  // up is world down
  auto* ball = Thrown({0, 1.5f}, {0, 0});
  RunFrames(60, STEP);
  EXPECT_LT(ball->transform().position().y, -1.0f) << "falls through from what is now its under side";
  EXPECT_TRUE(log->calls.empty());

  auto* riser = Thrown({1, -1.5f}, {0, 0}, -1);  // falls upwards onto the platform's up side
  riser->SetName("Riser");
  RunFrames(60, STEP);
  EXPECT_NEAR(riser->transform().position().y, -0.35f, 0.02f);
  ASSERT_EQ(log->calls.size(), 1u);
  EXPECT_EQ(log->calls[0].other, "Riser");
}

TEST_F(OneWayTest, OrdinaryColliderStopsFromBelow) {
  auto* p = Platform();
  p->GetComponent<BoxCollider2D>()->SetOneWay(false);
  auto* ball = Thrown({0, -1}, {0, 8});
  RunFrames(30, STEP);
  EXPECT_LT(ball->transform().position().y, -0.3f);
  EXPECT_FALSE(log->calls.empty());
}

}  // namespace
