/*
 * Checks the transform hierarchy on small scenes whose results can be worked out by hand:
 * conversion between local and world space, reparenting, sibling order, version numbers and the
 * direction helpers. Objects come from GameObject::Create, and a test then changes one transform
 * and reads the effect on it or on its relatives. Floats are compared within a tolerance because
 * rotations go through trigonometry.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TransformTest : public EngineTest {};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, WorldAndLocalThroughARotatedScaledParent) {
  auto* parent = GameObject::Create("P");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(90);
  parent->transform().SetLocalScale({2, 2, 1});
  auto* child = GameObject::Create("C", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1,0) becomes (2,0), turns by 90 degrees to (0,2), and
  // lands at (10,2).
  ExpectNear(child->transform().position(), {10, 2, 0});
  EXPECT_NEAR(child->transform().rotation(), 90, 1e-4);
  ExpectNear(child->transform().lossyScale(), {2, 2, 1});
  child->transform().SetPosition({10, 4, 0});
  // The same steps undone: (10,4) less the parent's position is (0,4), turned back it is (4,0),
  // and halved it is (2,0).
  ExpectNear(child->transform().localPosition(), {2, 0, 0});
  ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({3, -1, 0})), {3, -1, 0});
  // Positive angles turn counter-clockwise, so at 90 degrees up points to -x and right to +y.
  EXPECT_NEAR(child->transform().up().x, -1, 1e-5);
  EXPECT_NEAR(child->transform().right().y, 1, 1e-5);
}

TEST_F(TransformTest, ReparentKeepsWorldPlacementWhenAsked) {
  auto* a = GameObject::Create("A");
  a->transform().SetLocalPosition({5, 5, 0});
  a->transform().SetLocalRotation(30);
  auto* b = GameObject::Create("B");
  b->transform().SetLocalPosition({1, 2, 0});
  b->transform().SetParent(&a->transform());
  // Without a second argument SetParent keeps the world placement, so the local values must have
  // absorbed A's offset and 30 degree turn.
  ExpectNear(b->transform().position(), {1, 2, 0});
  EXPECT_NEAR(b->transform().rotation(), 0, 1e-4);
  b->transform().SetParent(nullptr, false);
  EXPECT_EQ(b->transform().parent(), nullptr);
  EXPECT_EQ(b->scene(), a->scene());
}

TEST_F(TransformTest, CannotParentToOwnChild) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B", &a->transform());
  engine::LogCapture capture;
  // This would close a loop in the hierarchy. It is refused with one logged error, and both parent
  // links stay as they were.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(capture.Count(LogLevel::error), 1u);
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST_F(TransformTest, SiblingOrder) {
  auto* p = GameObject::Create("P");
  auto* a = GameObject::Create("A", &p->transform());
  auto* b = GameObject::Create("B", &p->transform());
  auto* c = GameObject::Create("C", &p->transform());
  // The order goes from A, B, C to C, A, B, and moving A last then gives C, B, A with B in the
  // middle.
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(p->transform().GetChild(0), &c->transform());
  a->transform().SetAsLastSibling();
  EXPECT_EQ(p->transform().GetChild(2), &a->transform());
  EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, VersionChangesWhenAnyParentMoves) {
  auto* p = GameObject::Create("P");
  auto* c = GameObject::Create("C", &p->transform());
  // Only equality of versions means anything here: a parent's move must change the child's value,
  // and reading it twice must not.
  auto v = c->transform().version();
  p->transform().SetLocalPosition({1, 0, 0});
  EXPECT_NE(c->transform().version(), v);
  v = c->transform().version();
  EXPECT_EQ(c->transform().version(), v);
}

TEST_F(TransformTest, LookRotationHelpers) {
  EXPECT_NEAR(Transform::AngleOfUp({-1, 0}), 90, 1e-4);
  EXPECT_NEAR(Transform::AngleOfRight({0, 1}), 90, 1e-4);
  auto* g = GameObject::Create("G");
  // The direction need not have unit length: (1,1) is normalized to 1/sqrt(2), about 0.7071, on
  // both axes.
  g->transform().SetUp({1, 1});
  EXPECT_NEAR(g->transform().up().x, 0.70710677f, 1e-5);
  EXPECT_NEAR(g->transform().up().y, 0.70710677f, 1e-5);
}

}  // namespace
