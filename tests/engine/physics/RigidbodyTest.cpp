/*
 * Checks how Rigidbody2D components move, and how their Box2D bodies and the objects' transforms
 * keep each other up to date. Tests place objects, set values or request moves, then advance whole
 * fixed steps with RunFrames and compare positions, velocities and recorded contacts. Results that
 * must be exact are compared with ==, while simulated ones get a tolerance derived from the step.
 * The expected values rely on a step of 0.02 seconds, so 50 frames make one second.
 */
#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class RigidbodyTest : public EngineTest {};

// Calls MovePosition in every FixedUpdate, as scripts do.
class Mover : public Behaviour {
 public:
  // Read again in every FixedUpdate, so a test sets it before the RunFrames call that should carry
  // it out.
  Vector2 target;
  bool active = true;
  void FixedUpdate() override {
    if (active) GetComponent<Rigidbody2D>()->MovePosition(target);
  }
};

struct MoveCase {
  const char* label;
  RigidbodyType2D type;
  float gravityScale;
  // The body's own velocity, which must be the same after the move as before it.
  Vector2 velocity;
};

class MovePositionCases : public RigidbodyTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovePositionCases, LandsExactlyAndKeepsItsOwnVelocity) {
  const MoveCase& c = GetParam();
  auto* go = Ball("Mover", {1, 1});
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetBodyType(c.type);
  rb->SetGravityScale(c.gravityScale);
  // Drag and gravity would both change the velocity in an ordinary step: drag 2 alone takes 3 down
  // to 3 / 1.04 = 2.88. The test therefore shows that a step spent on MovePosition leaves the
  // body's velocity untouched.
  rb->SetDrag(2);
  rb->SetVelocity(c.velocity);
  auto* mover = go->AddComponent<Mover>();
  mover->target = {1.37f, 0.83f};
  RunFrames(1, STEP);
  EXPECT_EQ(rb->position(), mover->target) << "bit for bit";
  EXPECT_EQ(Vector2(go->transform().position()), mover->target);
  EXPECT_EQ(rb->velocity(), c.velocity);
  // A second move, from where the first one ended, would miss its target if any speed used for the
  // first were left over.
  mover->target = {1.5f, 1.2f};
  RunFrames(1, STEP);
  EXPECT_EQ(rb->position(), mover->target);
}

// The labels serve directly as test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Physics, MovePositionCases,
                         ::testing::Values(MoveCase{"dynamicAtRest", RigidbodyType2D::dynamicBody, 1, {0, 0}},
                                           MoveCase{"dynamicWithoutGravity", RigidbodyType2D::dynamicBody, 0, {0, 0}},
                                           MoveCase{"dynamicMoving", RigidbodyType2D::dynamicBody, 1, {3, -2}},
                                           MoveCase{"kinematic", RigidbodyType2D::kinematicBody, 1, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RigidbodyTest, MovePositionIntoAWallReportsTheContactAndStopsThere) {
  Block("Wall", {2, 0}, {1, 4});
  auto* go = Ball("Mover", {0, 0});
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  auto* log = go->AddComponent<ContactRecorder>();
  auto* mover = go->AddComponent<Mover>();
  // The ball's radius is 0.5, so it touches the wall with its centre at x = 1.0 and the target
  // can't be reached.
  mover->target = {1.2f, 0};  // 0.2 into the wall's face at 1.5
  RunFrames(3, STEP);
  ASSERT_FALSE(log->calls.empty());
  EXPECT_EQ(log->calls[0].kind, "enter");
  EXPECT_EQ(log->calls[0].other, "Wall");
  // The normal points from the wall towards the ball that receives the call.
  EXPECT_NEAR(log->calls[0].normal.x, -1, 1e-4f);
  EXPECT_LT(rb->position().x, 1.01f) << "held by the wall, not snapped into it";
}

TEST_F(RigidbodyTest, StuckStyleMovesAlongAWallReportNothing) {
  // A body glued 0.05 off a wall and slid along it, as the bubble does while stuck.
  Block("Wall", {2, 0}, {1, 10});
  // The radius is 0.5, so the centre at 0.95 leaves a gap of 0.05. Box2D pads its broad phase
  // boxes and may pair the two shapes at that range, but a pair that doesn't touch must not be
  // reported as a contact.
  auto* go = Ball("Mover", {1.5f - 0.55f, 0});
  go->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  auto* log = go->AddComponent<ContactRecorder>();
  auto* mover = go->AddComponent<Mover>();
  for (int i = 0; i < 50; ++i) {
    // Steps of 0.04 add up to 2 units, which keeps the ball beside the wall, whose end is at y =
    // 5.
    mover->target = {0.95f, 0.04f * static_cast<float>(i + 1)};
    RunFrames(1, STEP);
    EXPECT_EQ(go->GetComponent<Rigidbody2D>()->position(), mover->target);
  }
  EXPECT_TRUE(log->calls.empty());
}

TEST_F(RigidbodyTest, KinematicMovedByItsTransformPushesWhatItMeets) {
  // The floor's top is at y = -0.5, just where the ball's underside is, while the paddle's lower
  // edge at -0.3 stays clear of it.
  Block("Floor", {0, -0.6f}, {20, 0.2f});
  auto* ball = Ball("Ball", {1, 0});
  auto* log = ball->AddComponent<ContactRecorder>();
  auto* paddle = GameObject::Create("Paddle");
  paddle->transform().SetPosition({-1, 0.2f});
  paddle->AddComponent<Rigidbody2D>(RigidbodyType2D::kinematicBody);
  paddle->AddComponent<BoxCollider2D>(Vector2{0.5f, 1});
  RunFrames(10, STEP);
  for (int i = 0; i < 60; ++i) {
    // 0.05 per step of 0.02 seconds is 2.5 units a second. One frame per move lets each step turn
    // that shift into a velocity which the contact can pass on to the ball.
    paddle->transform().Translate({0.05f, 0});
    RunFrames(1, STEP);
  }
  EXPECT_NEAR(paddle->transform().position().x, 2.0f, 1e-4f) << "the transform is where it was put";
  // The paddle's front face ends at x = 2.25, so a ball in front of it must have its centre
  // further right than this.
  EXPECT_GT(ball->transform().position().x, 2.2f) << "pushed ahead";
  EXPECT_GT(ball->GetComponent<Rigidbody2D>()->velocity().x, 2.0f) << "by a swept move at the paddle's speed, not a teleport";
  bool hit = false;
  for (auto& c : log->calls) hit |= c.other == "Paddle";
  EXPECT_TRUE(hit);
}

TEST_F(RigidbodyTest, TransformAndBodyFollowEachOther) {
  auto* ball = Ball("Ball", {0, 5});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  RunFrames(10, STEP);
  EXPECT_LT(ball->transform().position().y, 5.0f);
  EXPECT_EQ(Vector2(ball->transform().position()), rb->position()) << "the step writes the body back";
  EXPECT_NE(rb->rotation(), 1000.0f);

  // Moving the object teleports the body before the next step, velocity kept.
  Vector2 v = rb->velocity();
  ball->transform().SetPosition({10, 20, 3});
  ball->transform().SetRotation(30);
  // Hands the changed transform to the body without a step, so position and velocity can be
  // compared before gravity acts again.
  Physics2D::SyncTransforms();
  EXPECT_EQ(rb->position(), Vector2(10, 20));
  EXPECT_NEAR(rb->rotation(), 30, 1e-4f);
  EXPECT_EQ(rb->velocity(), v);
  RunFrames(1, STEP);
  // Only x is compared, since the ball goes on falling during the step.
  EXPECT_NEAR(ball->transform().position().x, 10, 1e-4f);
  EXPECT_EQ(ball->transform().position().z, 3) << "depth is left alone";

  // Setting the body's pose moves the transform at once.
  rb->SetPosition({-4, 2});
  rb->SetRotation(-90);
  EXPECT_EQ(Vector2(ball->transform().position()), Vector2(-4, 2));
  EXPECT_NEAR(ball->transform().rotation(), -90, 1e-4f);
}

// No frame runs in this test: queries have to pick up changed transforms by themselves, including
// changes made to a parent.
TEST_F(RigidbodyTest, StaticColliderFollowsItsTransformForQueries) {
  auto* block = Block("Block", {0, 0});
  EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
  block->transform().SetPosition({5, 5});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({5, 5}), nullptr);
  // A parent moving carries it too.
  auto* parent = GameObject::Create("Parent");
  block->transform().SetParent(&parent->transform());
  // The block keeps its offset of (5, 5) from the parent, which puts it at (3, 5).
  parent->transform().SetPosition({-2, 0});
  EXPECT_NE(Physics2D::OverlapPoint({3, 5}), nullptr);
  // A quarter turn takes the offset (5, 5) to (-5, 5), and adding the parent's (-2, 0) gives (-7,
  // 5).
  parent->transform().SetRotation(90);
  EXPECT_NE(Physics2D::OverlapPoint({-7, 5}), nullptr);
}

TEST_F(RigidbodyTest, ValuesSetBeforeTheBodyExistsAreApplied) {
  // Created inactive, so the components exist without a body. The setters below must hold their
  // values until activation makes one.
  auto* go = GameObject::Create("Late", nullptr, false);
  auto* rb = go->AddComponent<Rigidbody2D>();
  go->AddComponent<CircleCollider2D>(0.5f);
  rb->SetGravityScale(0);
  rb->SetVelocity({2, 0});
  rb->SetAngularVelocity(90);
  EXPECT_EQ(rb->body(), nullptr);
  EXPECT_FALSE(Physics2D::worldExists()) << "nothing physical is live yet";
  go->SetActive(true);
  ASSERT_NE(rb->body(), nullptr);
  RunFrames(50, STEP);
  // 50 steps of 0.02 seconds at speed 2.
  EXPECT_NEAR(go->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(go->transform().position().y, 0.0f, 1e-6f);
  // Each step keeps 1 - 0.02 * 0.05 = 0.999 of the spin, which leaves about 85.6 degrees a second
  // after 50 steps.
  EXPECT_NEAR(rb->angularVelocity(), 90 * std::pow(1 - STEP * 0.05f, 50), 0.5f) << "default angular drag 0.05";
}

TEST_F(RigidbodyTest, ForcesImpulsesMassAndDrag) {
  auto* a = Ball("A", {0, 0});
  auto* rb = a->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetMass(2);
  EXPECT_NEAR(rb->body()->GetMass(), 2.0f, 1e-6f);
  // An impulse changes velocity at once by impulse / mass, (2, 4) / 2 = (1, 2), so no step is run
  // before the checks.
  rb->AddForce({2, 4}, ForceMode2D::impulse);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6f);
  EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-6f);

  auto* b = Ball("B", {10, 0});
  auto* rbB = b->GetComponent<Rigidbody2D>();
  rbB->SetGravityScale(0);
  rbB->AddForce({50, 0});  // one step: dv = F/m dt
  RunFrames(1, STEP);
  EXPECT_NEAR(rbB->velocity().x, 50 * STEP, 1e-5f);

  rbB->SetDrag(5);
  // The force lasted for one step only. This step just damps the speed of 1 to 1 / 1.1 = 0.909; a
  // force still acting would give nearly twice that.
  RunFrames(1, STEP);
  EXPECT_NEAR(rbB->velocity().x, 50 * STEP / (1 + STEP * 5), 1e-5f) << "Box2D's damping";

  // Must exist before the call below for its error to be counted.
  LogCapture log;
  // A mass of zero is refused with one error, and the earlier value of 2 stays.
  rb->SetMass(0);
  EXPECT_EQ(rb->mass(), 2.0f);
  EXPECT_EQ(log.Count(LogLevel::error), 1u);
}

TEST_F(RigidbodyTest, GravityScaleAndWorldGravity) {
  auto* a = Ball("A", {0, 0});
  auto* b = Ball("B", {5, 0});
  b->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  RunFrames(10, STEP);
  // Ten steps make 0.2 seconds, so the speed is g * 0.2 = 1.962 downwards.
  EXPECT_NEAR(a->GetComponent<Rigidbody2D>()->velocity().y, -9.81f * 0.2f, 1e-4f);
  EXPECT_EQ(b->transform().position().y, 0.0f);
  Physics2D::SetGravity({3, 0});
  RunFrames(10, STEP);
  // A gravity scale of 0 shields the body from the changed gravity as well, not just from the
  // default one.
  EXPECT_NEAR(b->transform().position().x, 5.0f, 1e-6f);
  EXPECT_NEAR(a->GetComponent<Rigidbody2D>()->velocity().x, 3 * 0.2f, 1e-4f);
  Engine::Reset();
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
}

TEST_F(RigidbodyTest, FreezeRotationAndAngularVelocityInDegrees) {
  auto* a = Ball("A", {0, 0});
  auto* rb = a->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  // The default angular drag of 0.05 would leave the turn about two degrees short of 90, far
  // outside the tolerance.
  rb->SetAngularDrag(0);
  rb->SetAngularVelocity(90);
  RunFrames(50, STEP);
  EXPECT_NEAR(a->transform().rotation(), 90, 1e-2f);
  rb->SetFreezeRotation(true);
  // With rotation frozen, even a newly set angular velocity must not turn the body.
  rb->SetAngularVelocity(90);
  RunFrames(10, STEP);
  EXPECT_NEAR(a->transform().rotation(), 90, 1e-2f);
  // Box2D recalculates a body's mass from its fixtures when fixed rotation changes, so a mass set
  // on the body has to survive that.
  EXPECT_NEAR(rb->body()->GetMass(), 1.0f, 1e-6f) << "freezing keeps the mass";
}

}  // namespace

namespace {

TEST_F(RigidbodyTest, BodiesUnderAFallingBodyAreCarried) {
  auto* parent = Ball("Parent", {0, 5});
  auto* kinematic = GameObject::Create("Kinematic", &parent->transform());
  kinematic->transform().SetLocalPosition({2, 0});
  // A kinematic body doesn't fall by itself, so any drop it shows comes from its parent.
  auto* rbKinematic = kinematic->AddComponent<Rigidbody2D>(RigidbodyType2D::kinematicBody);
  kinematic->AddComponent<BoxCollider2D>();
  auto* dynamic = GameObject::Create("Dynamic", &parent->transform());
  dynamic->transform().SetLocalPosition({-2, 0});
  // This one falls under its own gravity and is a child of a falling body too, so the check fails
  // if the two movements are added together.
  auto* rbDynamic = dynamic->AddComponent<Rigidbody2D>();
  dynamic->AddComponent<BoxCollider2D>();
  RunFrames(20, STEP);
  Vector2 at = parent->transform().position();
  EXPECT_LT(at.y, 4.5f);
  // The offsets repeat the local x positions given above.
  for (auto [rb, dx] : {std::pair{rbKinematic, 2.0f}, std::pair{rbDynamic, -2.0f}}) {
    EXPECT_NEAR(rb->position().x, at.x + dx, 1e-3f);
    // After 20 steps the parent falls at 9.81 * 0.4 = 3.92 units a second, or 0.078 per step, so
    // 0.1 allows a lag of one step but not two.
    EXPECT_NEAR(rb->position().y, at.y, 0.1f) << "at most a step behind its parent";
    EXPECT_NEAR(Vector2(rb->transform().position()).y, at.y, 1e-4f) << "its transform goes with the parent's";
  }
}

}  // namespace
