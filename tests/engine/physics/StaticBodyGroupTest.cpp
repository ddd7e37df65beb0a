// Static colliders below a StaticBodyGroup2D are fixtures of a few shared bodies at the group
// instead of a body each; to the game they stay what they were: no attached body, the same
// shapes, queries and contacts.
#include <box2d/box2d.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/StaticBodyGroup2D.h"
#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class StaticBodyGroupTest : public EngineTest {
 protected:
  GameObject* group = nullptr;
  std::vector<BoxCollider2D*> blocks;

  // n unit blocks in rows of 50 below a group at (3, 4).
  void MakeGroup(int n) {
    group = GameObject::Create("Group");
    group->transform().SetPosition({3, 4, 0});
    group->AddComponent<StaticBodyGroup2D>();
    for (int i = 0; i < n; ++i) {
      auto* block = GameObject::Create("Block" + std::to_string(i), &group->transform());
      block->SetLayer(LayerMask::NameToLayer("Ground"));
      block->transform().SetLocalPosition({static_cast<float>(i % 50) + 0.5f, static_cast<float>(i / 50) * 2 + 0.5f, 0});
      blocks.push_back(block->AddComponent<BoxCollider2D>(Vector2{1, 1}));
    }
  }
  static std::set<const b2Body*> BodiesOf(const std::vector<BoxCollider2D*>& colliders) {
    std::set<const b2Body*> out;
    for (const Collider2D* c : colliders)
      for (const b2Fixture* f : c->fixtures()) out.insert(f->GetBody());
    return out;
  }
};

TEST_F(StaticBodyGroupTest, StaticCollidersShareAFewBodiesAtTheGroup) {
  MakeGroup(300);
  RunFrames(1, STEP);
  std::set<const b2Body*> bodies = BodiesOf(blocks);
  EXPECT_EQ(bodies.size(), 3u) << "up to 128 colliders a body";
  EXPECT_EQ(Physics2D::bodyCount(), 3);
  for (const b2Body* b : bodies) {
    EXPECT_EQ(b->GetType(), b2_staticBody);
    EXPECT_NEAR(b->GetPosition().x, 3.0f, 1e-6f);
    EXPECT_NEAR(b->GetPosition().y, 4.0f, 1e-6f);
  }
  for (BoxCollider2D* c : {blocks[0], blocks[173], blocks[299]}) {
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    Vector3 centre = c->transform().position();
    EXPECT_EQ(Physics2D::OverlapPoint({centre.x, centre.y}), c);
    EXPECT_EQ(Physics2D::OverlapPoint({centre.x, centre.y + 1}), nullptr) << "rows are two apart";
  }
}

// A ball dropped on a grouped block meets that block's collider, as it would meet a block with a
// body of its own.
TEST_F(StaticBodyGroupTest, ContactsNameTheGroupedCollider) {
  MakeGroup(10);
  auto* ball = Ball("Ball", {3 + 4.5f, 7});
  auto* recorder = ball->AddComponent<ContactRecorder>();
  RunFrames(120, STEP);
  auto enters = recorder->Of("enter");
  ASSERT_FALSE(enters.empty());
  EXPECT_EQ(enters[0].other, "Block4");
  EXPECT_NEAR(enters[0].normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, 4 + 1.0f + 0.5f, 0.05f) << "resting on its top";
}

// Bodies go with their last collider, whatever order the colliders leave in.
TEST_F(StaticBodyGroupTest, ABodyGoesWithItsLastCollider) {
  for (bool backwards : {false, true}) {
    Engine::Reset();
    blocks.clear();
    MakeGroup(200);
    RunFrames(1, STEP);
    ASSERT_EQ(Physics2D::bodyCount(), 2);
    for (int i = 0; i < 200; ++i) {
      blocks[backwards ? 199 - i : i]->SetEnabled(false);
      if (i == 71) { EXPECT_EQ(Physics2D::bodyCount(), backwards ? 1 : 2) << "the second body held the last 72"; }
    }
    EXPECT_EQ(Physics2D::bodyCount(), 0);
    for (int i = 0; i < 50; ++i) blocks[i]->SetEnabled(true);
    RunFrames(1, STEP);
    EXPECT_EQ(Physics2D::bodyCount(), 1);
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 4.5f}), blocks[0]);
  }
}

// A Rigidbody2D between a collider and its group takes the collider; when it goes, the collider
// is back in the group. A collider outside any group keeps a body of its own.
TEST_F(StaticBodyGroupTest, ABodyInBetweenTakesTheCollider) {
  MakeGroup(3);
  auto* loner = Block("Loner", {-5, 0});
  RunFrames(1, STEP);
  EXPECT_EQ(Physics2D::bodyCount(), 2);
  auto* rb = blocks[1]->gameObject().AddComponent<Rigidbody2D>(RigidbodyType2D::kinematicBody);
  RunFrames(1, STEP);
  EXPECT_EQ(blocks[1]->attachedRigidbody(), rb);
  EXPECT_EQ(blocks[1]->fixtures()[0]->GetBody(), rb->body());
  EXPECT_EQ(Physics2D::bodyCount(), 3);
  Destroy(rb);
  RunFrames(1, STEP);
  EXPECT_EQ(blocks[1]->attachedRigidbody(), nullptr);
  EXPECT_EQ(blocks[1]->fixtures()[0]->GetBody(), blocks[0]->fixtures()[0]->GetBody());
  EXPECT_NE(loner->GetComponent<BoxCollider2D>()->fixtures()[0]->GetBody(), blocks[0]->fixtures()[0]->GetBody());
  EXPECT_EQ(Physics2D::bodyCount(), 2);
}

// Leaving the group's subtree gives a collider a body of its own again; joining one puts it in.
TEST_F(StaticBodyGroupTest, ReparentingMovesAColliderInAndOutOfTheGroup) {
  MakeGroup(2);
  auto* outside = GameObject::Create("Outside");
  RunFrames(1, STEP);
  ASSERT_EQ(Physics2D::bodyCount(), 1);
  blocks[0]->transform().SetParent(&outside->transform(), true);
  RunFrames(1, STEP);
  EXPECT_EQ(Physics2D::bodyCount(), 2);
  EXPECT_NE(blocks[0]->fixtures()[0]->GetBody(), blocks[1]->fixtures()[0]->GetBody());
  EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 4.5f}), blocks[0]);
  blocks[0]->transform().SetParent(&blocks[1]->transform(), true);
  RunFrames(1, STEP);
  EXPECT_EQ(Physics2D::bodyCount(), 1);
  EXPECT_EQ(blocks[0]->fixtures()[0]->GetBody(), blocks[1]->fixtures()[0]->GetBody());
  EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 4.5f}), blocks[0]);
}

}  // namespace
