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

// Two platforms side by side make one floor: a ball whose arc tops out inside the left one, just
// short of the seam, comes down past the corner of the right one and falls back through the row.
TEST_F(OneWayTest, APlatformBesideOneBeingPassedThroughDoesNotCatchAtTheSeam) {
  auto* left = Block("Left", {-2, 0}, {4, 0.2f}, "OneWay");
  left->GetComponent<BoxCollider2D>()->SetOneWay(true);
  auto* right = Block("Right", {2, 0}, {4, 0.2f}, "OneWay");
  right->GetComponent<BoxCollider2D>()->SetOneWay(true);
  auto* leftLog = left->AddComponent<ContactRecorder>();
  auto* rightLog = right->AddComponent<ContactRecorder>();
  // Tops out at about (-0.35, 0.2): the ball's bottom is still in the left platform (top 0.1) and
  // its right side reaches the right one's corner only on the way down.
  const float vy = 6, vx = 2, g = 9.81f, apexTime = vy / g;
  auto* ball = Thrown({-0.35f - vx * apexTime, 0.2f - vy * vy / (2 * g)}, {vx, vy});
  RunFrames(90, STEP);
  EXPECT_LT(ball->transform().position().y, -1.0f) << "fell back through the row";
  EXPECT_TRUE(leftLog->calls.empty());
  EXPECT_TRUE(rightLog->calls.empty());
}

// The sweep that predicts a flight treats one-way colliders as the contacts do.
TEST_F(OneWayTest, AHeldByOneWayCastStopsOnlyWhereAPlatformWouldHold) {
  Platform();  // y -0.1 .. 0.1, x -2 .. 2
  auto* beside = Block("Beside", {4, 0}, {4, 0.2f}, "OneWay");
  beside->GetComponent<BoxCollider2D>()->SetOneWay(true);
  Block("Wall", {0, -3}, {10, 1}, "Ground");
  const int mask = LayerMask::GetMask("OneWay", "Ground");
  struct Case {
    const char* name;
    Vector2 from, direction;
    float distance;
    const char* stopsOn;  // "" for nothing
    float at;             // distance of the stop
  } cases[] = {
      {"falling onto the top", {0, 1}, {0, -1}, 2, "Platform", 0.65f},
      {"rising into the bottom", {0, -1}, {0, 1}, 0.8f, "", 0},
      {"starting inside, falling", {0, 0.2f}, {0, -1}, 1, "", 0},
      {"starting inside, falling on to the wall below", {0, 0.2f}, {0, -1}, 3, "Wall", 2.45f},
      {"starting inside, past the seam to the one beside", {1.9f, 0.3f}, {1, -0.2f}, 1, "", 0},
      {"into the end face", {-3, 0}, {1, 0}, 2, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit2D hit = Physics2D::CircleCastHeldByOneWay(c.from, 0.25f, c.direction, c.distance, mask);
    if (*c.stopsOn == '\0') {
      EXPECT_FALSE(hit) << hit.collider->gameObject().name();
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), c.stopsOn);
    EXPECT_NEAR(hit.distance, c.at, 1e-3f);
  }
  // The plain sweep still hits what it starts in.
  RaycastHit2D plain = Physics2D::CircleCast({0, 0.2f}, 0.25f, {0, -1}, 1, mask);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain.collider->gameObject().name(), "Platform");
  EXPECT_FLOAT_EQ(plain.distance, 0);
}

}  // namespace
