/*
 * Follows colliders from the scene's objects into Box2D and back: which body holds their fixtures,
 * what shape and size these get, and when they leave the world. A collider under an enabled
 * Rigidbody2D becomes fixtures of that body, and without one it gets a static body of its own,
 * which is why the tests count bodies. Point queries first bring the world up to date with changed
 * transforms and shape settings, so many checks follow a change directly. Where a test reads
 * fixtures or attachments after a change instead, it runs a step first.
 */
#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class ColliderTest : public EngineTest {
 protected:
  // World size of the box around the collider, which makes shapes comparable whatever their
  // position.
  static Vector2 BoundsSize(const Collider2D* c) {
    Vector2 lo, hi;
    c->GetBounds(lo, hi);
    return hi - lo;
  }
  static Vector2 BoundsCentre(const Collider2D* c) {
    Vector2 lo, hi;
    c->GetBounds(lo, hi);
    return (lo + hi) * 0.5f;
  }
};

TEST_F(ColliderTest, WorldAppearsWithTheFirstColliderAndGoesOnReset) {
  GameObject::Create("Plain");
  RunFrames(2, STEP);
  EXPECT_FALSE(Physics2D::worldExists()) << "objects without physics cost nothing";
  // No frame runs between adding the collider and the check: the world is made along with the
  // collider itself.
  Block("Block", {0, 0});
  EXPECT_TRUE(Physics2D::worldExists());
  EXPECT_EQ(Physics2D::bodyCount(), 1);
  Engine::Reset();
  EXPECT_FALSE(Physics2D::worldExists());
  // A count of 1 and not 2 shows that the first block's body went with the old world.
  Block("Again", {0, 0});
  EXPECT_EQ(Physics2D::bodyCount(), 1) << "a fresh world";
}

TEST_F(ColliderTest, ChildCollidersBecomeFixturesOfTheBodyInItsSpace) {
  auto* body = GameObject::Create("Body");
  body->transform().SetPosition({2, 0});
  auto* rb = body->AddComponent<Rigidbody2D>();
  // Without gravity the body stays at (2, 0) through the steps at the end, so the points can be
  // worked out by hand.
  rb->SetGravityScale(0);
  auto* arm = GameObject::Create("Arm", &body->transform());
  arm->transform().SetLocalPosition({1, 0});
  auto* armBox = arm->AddComponent<BoxCollider2D>(Vector2{0.5f, 0.5f});
  // The circle is on the body's object and the box on a child, yet both end up on one Box2D body,
  // hence the count of 1 below.
  auto* own = body->AddComponent<CircleCollider2D>(0.25f);

  EXPECT_EQ(Physics2D::bodyCount(), 1);
  EXPECT_EQ(armBox->attachedRigidbody(), rb);
  EXPECT_EQ(own->attachedRigidbody(), rb);
  ASSERT_EQ(armBox->fixtures().size(), 1u);
  EXPECT_EQ(armBox->fixtures()[0]->GetBody(), rb->body());
  // The body at (2, 0) plus the arm's local (1, 0).
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), armBox);

  // Turning the body turns the child's shape with it.
  body->transform().SetRotation(90);
  // A quarter turn takes the arm's offset from (1, 0) to (0, 1), so the box leaves (3, 0) for (2,
  // 1).
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 1}), armBox);
  // Moving the child inside the body rebuilds its fixture at the new offset.
  arm->transform().SetLocalPosition({2, 0});
  // The new offset (2, 0) turns into (0, 2) under the body's 90 degrees, which puts the box at (2,
  // 2).
  EXPECT_EQ(Physics2D::OverlapPoint({2, 2}), armBox);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 1}), nullptr);
  // And the body keeps one Box2D body through all of it.
  RunFrames(3, STEP);
  EXPECT_EQ(Physics2D::bodyCount(), 1);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 2}), armBox);
}

TEST_F(ColliderTest, CollidersMoveBetweenBodiesAsBodiesComeAndGo) {
  auto* go = Block("Crate", {0, 0});
  auto* box = go->GetComponent<BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(Physics2D::bodyCount(), 1) << "a static body of its own";

  auto* rb = go->AddComponent<Rigidbody2D>();
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_EQ(Physics2D::bodyCount(), 1) << "the own body is gone";
  // The count alone would also fit a body that never moves, so the fall shows that the collider
  // now hangs on a dynamic one.
  RunFrames(10, STEP);
  EXPECT_LT(go->transform().position().y, 0.0f) << "falls with its body";

  // Disabling the body hands the collider back to a static body of its own, so the count stays at
  // 1: one body goes and one comes.
  rb->SetEnabled(false);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(Physics2D::bodyCount(), 1);
  // Read after the fall, since the static body must stay where the object had got to, not return
  // to the start.
  float y = go->transform().position().y;
  RunFrames(5, STEP);
  EXPECT_EQ(go->transform().position().y, y) << "static again";
  EXPECT_NE(Physics2D::OverlapPoint({0, y}), nullptr);

  // Enabled again first, so that the collider is back on the body when that body is destroyed.
  rb->SetEnabled(true);
  Destroy(rb);
  RunFrames(1, STEP);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // Asks at the object's present position, as the enabled body may have moved it before it went.
  EXPECT_NE(Physics2D::OverlapPoint(go->transform().position()), nullptr);
}

TEST_F(ColliderTest, ReparentingMovesAColliderToTheNewBody) {
  auto* a = GameObject::Create("A");
  // Kinematic bodies ignore gravity, so both stay exactly where they were put.
  auto* rbA = a->AddComponent<Rigidbody2D>(RigidbodyType2D::kinematicBody);
  auto* b = GameObject::Create("B");
  b->transform().SetPosition({5, 0});
  auto* rbB = b->AddComponent<Rigidbody2D>(RigidbodyType2D::kinematicBody);
  auto* part = GameObject::Create("Part", &a->transform());
  auto* box = part->AddComponent<BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), rbA);
  // With false the part keeps its local position, the origin, and so jumps to its new parent at
  // (5, 0).
  part->transform().SetParent(&b->transform(), false);
  RunFrames(1, STEP);
  EXPECT_EQ(box->attachedRigidbody(), rbB);
  EXPECT_EQ(box->fixtures()[0]->GetBody(), rbB->body());
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), box);
  // No body is left above the part, so its collider falls back to one of its own.
  part->transform().SetParent(nullptr);
  RunFrames(1, STEP);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

// Scales of parent and child with the world sizes they should give. In "uneven" the box is 1 * 3 *
// 1 = 3 wide and 2 * 1 * 0.5 = 1 high. A circle cannot become an ellipse, so it takes the larger
// of the two factors, 3 and 0.5, for a diameter of 3. A mirroring scale of -1 counts by its size
// alone.
struct ScaleCase {
  const char* label;
  Vector3 parentScale, childScale;
  Vector2 expectBox;     // world size of a 1 x 2 box
  float expectDiameter;  // world size of a radius 0.5 circle
};

class ScaleCases : public ColliderTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleCases, ShapesFollowTheWorldScale) {
  const ScaleCase& c = GetParam();
  auto* parent = GameObject::Create("Parent");
  parent->transform().SetLocalScale(c.parentScale);
  auto* boxObject = GameObject::Create("Box", &parent->transform());
  boxObject->transform().SetLocalScale(c.childScale);
  auto* box = boxObject->AddComponent<BoxCollider2D>(Vector2{1, 2});
  auto* circleObject = GameObject::Create("Circle", &parent->transform());
  circleObject->transform().SetLocalScale(c.childScale);
  circleObject->transform().SetLocalPosition({10, 0});
  auto* circle = circleObject->AddComponent<CircleCollider2D>(0.5f);
  EXPECT_NEAR(BoundsSize(box).x, c.expectBox.x, 1e-5f);
  EXPECT_NEAR(BoundsSize(box).y, c.expectBox.y, 1e-5f);
  EXPECT_NEAR(BoundsSize(circle).x, c.expectDiameter, 1e-5f);
  EXPECT_NEAR(BoundsSize(circle).y, c.expectDiameter, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, ScaleCases,
                         ::testing::Values(ScaleCase{"unscaled", {1, 1, 1}, {1, 1, 1}, {1, 2}, 1},
                                           ScaleCase{"parentDoubles", {2, 2, 1}, {1, 1, 1}, {2, 4}, 2},
                                           ScaleCase{"uneven", {3, 1, 1}, {1, 0.5f, 1}, {3, 1}, 3},
                                           ScaleCase{"mirrored", {-1, 1, 1}, {1, 1, 1}, {1, 2}, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ColliderTest, ScalingAnObjectRebuildsItsShape) {
  auto* go = Block("Block", {0, 0});
  auto* box = go->GetComponent<BoxCollider2D>();
  // This point lies outside the block at scale 1 and inside it at scale 2.
  EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0}), nullptr);
  go->transform().SetLocalScale(2);
  EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0}), box);
  // Scaled to nothing it leaves the world quietly, and comes back with its size.
  LogCapture log;
  // A zero scale leaves no area to make a shape from, so the collider gives up its place in the
  // world. The log capture covers this and the return, and must stay empty.
  go->transform().SetLocalScale(0);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_FALSE(box->isInWorld());
  RunFrames(2, STEP);
  go->transform().SetLocalScale(1);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
  EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(ColliderTest, ShapeSettingsApplyBeforeTheNextQuery) {
  auto* go = Block("Block", {0, 0});
  auto* box = go->GetComponent<BoxCollider2D>();
  box->SetOffset({2, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), box);
  box->SetSize({3, 1});
  // Offset 2 plus half of the width 3 reaches x = 3.5, so 3.4 is just inside. This holds only if
  // the new size keeps the earlier offset.
  EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0}), box);
  auto* circle = GameObject::Create("Circle")->AddComponent<CircleCollider2D>(0.5f, Vector2{0, 5});
  circle->SetRadius(1);
  // The circle's top is at 5 + 1 = 6 now, while the old radius would have ended at 5.5.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 5.9f}), circle);
  box->SetMaterial({0.1f, 0.8f});
  // The fixtures are read directly here, with no query to apply the material, so a step has to do
  // it. The material's first value is friction and its second restitution.
  RunFrames(1, STEP);
  ASSERT_EQ(box->fixtures().size(), 1u);
  EXPECT_FLOAT_EQ(box->fixtures()[0]->GetFriction(), 0.1f);
  EXPECT_FLOAT_EQ(box->fixtures()[0]->GetRestitution(), 0.8f);
}

TEST_F(ColliderTest, BouncinessMakesABallRebound) {
  auto* floor = Block("Floor", {0, 0}, {4, 1});
  // Box2D uses the larger restitution of two touching fixtures. Both get 1, so the ball should
  // lose hardly any speed.
  floor->GetComponent<BoxCollider2D>()->SetMaterial({0.4f, 1.0f});
  auto* ball = Ball("Ball", {0, 3});
  ball->GetComponent<CircleCollider2D>()->SetMaterial({0.4f, 1.0f});
  // Start values beyond any height expected here, so the first sample replaces them.
  float lowest = 10, highestAfter = -10;
  bool bounced = false;
  for (int i = 0; i < 100; ++i) {
    RunFrames(1, STEP);
    float y = ball->transform().position().y;
    float vy = ball->GetComponent<Rigidbody2D>()->velocity().y;
    lowest = std::min(lowest, y);
    if (vy > 0) bounced = true;
    // Heights count only once the ball has moved upwards. Otherwise the height it was dropped
    // from, 3, would pass the check without a bounce.
    if (bounced) highestAfter = std::max(highestAfter, y);
  }
  // The floor's top is at 0.5 and the ball's radius is 0.5, so contact is at a centre height near
  // 1. The margin allows for where the steps happen to fall.
  EXPECT_LT(lowest, 1.15f);
  EXPECT_GT(highestAfter, 2.5f);
}

TEST_F(ColliderTest, ConcavePolygonIsCutIntoPieces) {
  // An L: the notch at the upper right is empty.
  auto* go = GameObject::Create("L");
  auto* poly = go->AddComponent<PolygonCollider2D>(
      std::vector<Vector2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  // Box2D polygons are convex, so an L needs at least two. The exact number depends on the cut and
  // is left open.
  EXPECT_GE(poly->fixtures().size(), 2u);
  // One point in each arm and one in the notch: a convex hull around the outline would cover the
  // third as well.
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 1.5f}), poly);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), poly);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);
  RaycastHit2D hit = Physics2D::Raycast({1.5f, 3}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f) << "through the notch onto the lower arm";

  // A convex outline, clockwise and under a mirroring scale, is one shape.
  auto* tri = GameObject::Create("Tri");
  tri->transform().SetPosition({5, 0});
  tri->transform().SetLocalScale({-1, 1, 1});
  // Mirroring turns the clockwise outline counter-clockwise and puts its corners at (5, 0), (5, 1)
  // and (4, 0). Hence 4.8 is inside, and 5.2, which the unmirrored triangle would cover, is
  // outside.
  auto* triPoly = tri->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {0, 1}, {1, 0}});
  EXPECT_EQ(triPoly->fixtures().size(), 1u);
  EXPECT_EQ(Physics2D::OverlapPoint({4.8f, 0.1f}), triPoly);
  EXPECT_EQ(Physics2D::OverlapPoint({5.2f, 0.1f}), nullptr);

  LogCapture log;
  // Two points make no polygon: this logs one error, and the former triangle goes too instead of
  // staying behind as a stale shape.
  triPoly->SetPoints({{0, 0}, {1, 1}});
  EXPECT_EQ(log.Count(LogLevel::error), 1u);
  EXPECT_EQ(Physics2D::OverlapPoint({4.8f, 0.1f}), nullptr);
  triPoly->SetPoints({{0, 0}, {1, 1}, {2, 2}});  // no area: no shape, no crash
  EXPECT_FALSE(triPoly->isInWorld());
}

TEST_F(ColliderTest, InactiveObjectsHaveNoColliders) {
  auto* go = Block("Block", {0, 0});
  go->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  // The block's own static body goes with its collider, leaving no empty body behind.
  EXPECT_EQ(Physics2D::bodyCount(), 0);
  // Moved while it has no fixtures, so activation must build them from the present position rather
  // than the one it had before.
  go->transform().SetPosition({3, 0});
  go->SetActive(true);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), go->GetComponent<BoxCollider2D>());
  Destroy(go);
  RunFrames(1, STEP);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
  EXPECT_EQ(Physics2D::bodyCount(), 0);
}

TEST_F(ColliderTest, TagAndLayerComeFromTheObject) {
  auto* go = Block("Spikes", {0, 0}, {1, 1}, "Deadly");
  // The tag is set after the collider was added, so the collider must give the object's present
  // tag, not one from its creation.
  go->SetTag("Deadly/Ghost");
  auto* box = go->GetComponent<BoxCollider2D>();
  EXPECT_EQ(box->tag(), "Deadly/Ghost");
  EXPECT_TRUE(box->CompareTag("Deadly/Ghost"));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::GetMask("Deadly")), box);
  // Moves the object to another layer without a step, and the next masked query must already
  // filter by the new one: lost to "Deadly", found by "Ground".
  go->SetLayer(LayerMask::NameToLayer("Ground"));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::GetMask("Deadly")), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, LayerMask::GetMask("Ground")), box);
}

}  // namespace
