// The world looks only at colliders whose transform (or one above it) changed since its last
// sync, so every kind of change must still reach Box2D: read here straight from Box2D's fixtures
// and broad phase, after a step, without a query that would catch the world up first.
#include <box2d/box2d.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/StaticBodyGroup2D.h"
#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

struct Box {
  Vector2 lo, hi;
};

// The collider's box as Box2D holds it (false while it has no fixtures).
bool Box2DBounds(const Collider2D* c, Box& out) {
  const auto& fixtures = c->fixtures();
  if (fixtures.empty()) return false;
  b2AABB box;
  for (size_t i = 0; i < fixtures.size(); ++i) {
    b2AABB a;
    fixtures[i]->GetShape()->ComputeAABB(&a, fixtures[i]->GetBody()->GetTransform(), 0);
    a.lowerBound += b2Vec2{b2_polygonRadius, b2_polygonRadius};
    a.upperBound -= b2Vec2{b2_polygonRadius, b2_polygonRadius};
    if (i == 0) box = a;
    else box.Combine(a);
  }
  out = {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
  return true;
}

// What Box2D's broad phase holds at a point, without syncing anything first.
std::vector<const Collider2D*> NativeAt(Vector2 p) {
  struct Callback : b2QueryCallback {
    b2Vec2 p;
    std::vector<const Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
      if (f->TestPoint(p)) found.push_back(reinterpret_cast<const Collider2D*>(f->GetUserData().pointer));
      return true;
    }
  } cb;
  cb.p = {p.x, p.y};
  Physics2D::NativeWorld()->QueryAABB(&cb, b2AABB{cb.p, cb.p});
  return cb.found;
}

bool NativeHolds(Vector2 p, const Collider2D* c) {
  auto found = NativeAt(p);
  return std::find(found.begin(), found.end(), c) != found.end();
}

// A subject block two levels down (grandparent at the origin, parent at (10, 0), the block at
// (1, 0) in the parent: (11, 0) in the world), among many bystanders that do not move.
struct Rig {
  GameObject* grand = nullptr;
  GameObject* parent = nullptr;
  GameObject* subject = nullptr;
  GameObject* elsewhere = nullptr;  // another parent, at (-10, 0)
  BoxCollider2D* box = nullptr;
  std::vector<BoxCollider2D*> crowd;

  // groupAt: 0 none, else the static body group on the grandparent (1), parent (2) or subject (3).
  explicit Rig(int groupAt) {
    grand = GameObject::Create("Grand");
    parent = GameObject::Create("Parent", &grand->transform());
    parent->transform().SetLocalPosition({10, 0, 0});
    subject = GameObject::Create("Subject", &parent->transform());
    subject->transform().SetLocalPosition({1, 0, 0});
    if (groupAt) (groupAt == 1 ? grand : groupAt == 2 ? parent : subject)->AddComponent<StaticBodyGroup2D>();
    box = subject->AddComponent<BoxCollider2D>(Vector2{1, 1});
    elsewhere = GameObject::Create("Elsewhere");
    elsewhere->transform().SetPosition({-10, 0, 0});
    for (int i = 0; i < 40; ++i) crowd.push_back(Block("Crowd" + std::to_string(i), {i * 2.0f, 30.0f})->GetComponent<BoxCollider2D>());
  }
};

struct SyncCase {
  const char* name;
  std::function<void(Rig&)> change;
  bool present;     // in the world after the change
  Box expected;     // its box then
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<SyncCase, int>>& info) {
  static const char* const GROUP[] = {"", "_GroupOnGrandparent", "_GroupOnParent", "_GroupOnSelf"};
  return std::string(std::get<0>(info.param).name) + GROUP[std::get<1>(info.param)];
}

// Each change with the subject's static body its own, or shared with a group above it or on it.
class ColliderSyncCases : public EngineTest, public ::testing::WithParamInterface<std::tuple<SyncCase, int>> {};

TEST_P(ColliderSyncCases, ReachesBox2DAtTheNextStep) {
  const SyncCase& c = std::get<0>(GetParam());
  Rig rig(std::get<1>(GetParam()));
  RunFrames(2, STEP);  // built and synced once
  Box before;
  ASSERT_TRUE(Box2DBounds(rig.box, before));
  EXPECT_NEAR(before.lo.x, 10.5f, 1e-4f);
  ASSERT_TRUE(NativeHolds({11, 0}, rig.box));

  Ref<BoxCollider2D> alive(rig.box);
  c.change(rig);
  RunFrames(1, STEP);

  Collider2D* box = alive.Get();
  Box now;
  bool inWorld = box && Box2DBounds(box, now);
  ASSERT_EQ(inWorld, c.present);
  if (c.present) {
    EXPECT_NEAR(now.lo.x, c.expected.lo.x, 1e-4f);
    EXPECT_NEAR(now.lo.y, c.expected.lo.y, 1e-4f);
    EXPECT_NEAR(now.hi.x, c.expected.hi.x, 1e-4f);
    EXPECT_NEAR(now.hi.y, c.expected.hi.y, 1e-4f);
    Vector2 centre = (c.expected.lo + c.expected.hi) * 0.5f;
    EXPECT_TRUE(NativeHolds(centre, box)) << "the broad phase has it at its new place";
  }
  bool moved = !c.present || c.expected.lo.x > 11 || c.expected.hi.x < 11 || c.expected.lo.y > 0 || c.expected.hi.y < 0;
  if (moved) { EXPECT_TRUE(NativeAt({11, 0}).empty()) << "nothing left at the old place"; }
  // The bystanders are where they were.
  for (BoxCollider2D* other : rig.crowd) EXPECT_EQ(NativeAt(other->transform().position()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ColliderSyncCases,
    ::testing::Combine(::testing::Values(
        SyncCase{"OwnMove", [](Rig& r) { r.subject->transform().SetLocalPosition({1, 3, 0}); }, true,
                 {{10.5f, 2.5f}, {11.5f, 3.5f}}},
        SyncCase{"GrandparentMove", [](Rig& r) { r.grand->transform().SetPosition({0, -4, 0}); }, true,
                 {{10.5f, -4.5f}, {11.5f, -3.5f}}},
        SyncCase{"ParentTurn", [](Rig& r) { r.parent->transform().SetLocalRotation(90); }, true,
                 {{9.5f, 0.5f}, {10.5f, 1.5f}}},
        SyncCase{"ParentScale", [](Rig& r) { r.parent->transform().SetLocalScale(2); }, true,
                 {{11, -1}, {13, 1}}},
        SyncCase{"Resize", [](Rig& r) { r.box->SetSize({3, 1}); }, true, {{9.5f, -0.5f}, {12.5f, 0.5f}}},
        SyncCase{"Offset", [](Rig& r) { r.box->SetOffset({0, 2}); }, true, {{10.5f, 1.5f}, {11.5f, 2.5f}}},
        SyncCase{"NewParent",
                 [](Rig& r) { r.subject->transform().SetParent(&r.elsewhere->transform(), false); }, true,
                 {{-9.5f, -0.5f}, {-8.5f, 0.5f}}},
        SyncCase{"NewParentThatMoves",
                 [](Rig& r) {
                   r.subject->transform().SetParent(&r.elsewhere->transform(), true);
                   Engine::Frame(STEP);  // the new parent moves at a later step than the move
                   r.elsewhere->transform().SetPosition({-10, 5, 0});
                 },
                 true, {{10.5f, 4.5f}, {11.5f, 5.5f}}},
        SyncCase{"OldParentMovesAfterLeaving",
                 [](Rig& r) {
                   r.subject->transform().SetParent(&r.elsewhere->transform(), true);
                   Engine::Frame(STEP);
                   r.grand->transform().SetPosition({0, 7, 0});
                 },
                 true, {{10.5f, -0.5f}, {11.5f, 0.5f}}},
        SyncCase{"MovedAwayAndBack",
                 [](Rig& r) {
                   r.grand->transform().SetPosition({0, 9, 0});
                   r.grand->transform().SetPosition({0, 0, 0});
                 },
                 true, {{10.5f, -0.5f}, {11.5f, 0.5f}}},
        SyncCase{"Disabled", [](Rig& r) { r.box->SetEnabled(false); }, false, {}},
        SyncCase{"DisabledMovedAndEnabled",
                 [](Rig& r) {
                   r.box->SetEnabled(false);
                   r.parent->transform().SetLocalPosition({20, 0, 0});
                   r.box->SetEnabled(true);
                 },
                 true, {{20.5f, -0.5f}, {21.5f, 0.5f}}},
        SyncCase{"DisabledThenGrandparentMovesThenEnabled",
                 [](Rig& r) {
                   r.box->SetEnabled(false);
                   r.grand->transform().SetPosition({0, 2, 0});
                   Engine::Frame(STEP);
                   r.box->SetEnabled(true);
                   Engine::Frame(STEP);
                   r.grand->transform().SetPosition({0, 3, 0});
                 },
                 true, {{10.5f, 2.5f}, {11.5f, 3.5f}}},
        SyncCase{"ParentDeactivated", [](Rig& r) { r.parent->SetActive(false); }, false, {}},
        SyncCase{"Destroyed", [](Rig& r) { Destroy(r.subject); }, false, {}},
        SyncCase{"ParentDestroyed", [](Rig& r) { Destroy(r.parent); }, false, {}}),
                       ::testing::Values(0, 1, 2, 3)),
    CaseName);

class ColliderSyncTest : public EngineTest {};

// A body of the simulation meets what moved: a ball dropped beside a block lands on it once the
// block's grandparent carries it under the ball.
TEST_F(ColliderSyncTest, BallLandsOnABlockCarriedUnderIt) {
  for (bool carried : {false, true}) {
    Engine::Reset();
    auto* grand = GameObject::Create("Grand");
    auto* block = GameObject::Create("Block", &grand->transform());
    block->SetLayer(LayerMask::NameToLayer("Ground"));
    block->transform().SetLocalPosition({5, 0, 0});
    block->AddComponent<BoxCollider2D>(Vector2{2, 1});
    for (int i = 0; i < 30; ++i) Block("Crowd" + std::to_string(i), {i * 2.0f, 40.0f});
    auto* ball = Ball("Ball", {0, 3});
    RunFrames(2, STEP);
    if (carried) grand->transform().SetPosition({-5, 0, 0});
    RunFrames(100, STEP);
    float y = ball->transform().position().y;
    if (carried) EXPECT_NEAR(y, 1.0f, 0.05f) << "resting on the block's top (0.5) by its radius";
    else EXPECT_LT(y, -5.0f) << "fell past";
  }
}

// A layer change is no transform change, yet the next sync refilters: a still ball inside a block
// its layer ignored starts touching it once the block takes a layer the ball meets, though
// neither moves (so Box2D's broad phase would not look at the pair again by itself).
TEST_F(ColliderSyncTest, LayerChangeReachesBox2DWithTheNextSync) {
  const int ground = LayerMask::NameToLayer("Ground"), water = LayerMask::NameToLayer("Water"),
            bubble = LayerMask::NameToLayer("Bubble");
  Physics2D::IgnoreLayerCollision(water, bubble);
  auto* ghost = Block("Ghost", {0, 0}, {1, 1}, "Water");
  auto* mover = Block("Mover", {20, 0});
  for (int i = 0; i < 30; ++i) Block("Crowd" + std::to_string(i), {i * 2.0f, 40.0f});
  auto* ball = Ball("Ball", {0, 0}, 0.5f);
  auto* body = ball->GetComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  auto* recorder = ball->AddComponent<ContactRecorder>();
  auto touchedGhost = [&] {
    for (const ContactCall& c : recorder->Of("enter"))
      if (c.other == "Ghost") return true;
    return false;
  };
  RunFrames(5, STEP);
  ASSERT_FALSE(touchedGhost());
  ASSERT_TRUE(body->IsAwake());

  ghost->SetLayer(ground);
  mover->transform().SetPosition({21, 0, 0});  // something moves, so the step syncs
  RunFrames(3, STEP);
  EXPECT_TRUE(touchedGhost());
}

}  // namespace
