/*
 * Runs one busy scene twice from a reset engine and requires identical results. RunScene builds
 * walls, a turning sweeper and twelve movers, then records positions, rotations and contact events
 * over 300 frames. The test compares the two recordings byte by byte and event by event, so even a
 * change in callback order makes it fail.
 */
#include <cstring>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/PolygonCollider2D.h"
#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// Spins a kinematic sweeper by its transform and nudges things with forces, so that every path of
// the layer (transform moves, swept moves, contacts, forces) is in the run.
class Sweeper : public Behaviour {
 public:
  void FixedUpdate() override { transform().Rotate(3.0f); }
};

class Kicker : public Behaviour {
 public:
  int steps = 0;
  // Must be set before the first contact, as the callbacks below use it unchecked.
  std::vector<std::string>* events = nullptr;
  void FixedUpdate() override {
    // The counter starts at the mover's index, so the kicks are spread out: mover 0 is first
    // kicked on step 25, mover 3 on step 22.
    if (++steps % 25 == 0) GetComponent<Rigidbody2D>()->AddForce({1.5f, 4.0f}, ForceMode2D::impulse);
  }
  void OnCollisionEnter2D(const Collision2D& c) override { events->push_back(name() + ">" + c.collider->gameObject().name()); }
  void OnCollisionExit2D(const Collision2D& c) override { events->push_back(name() + "<" + c.collider->gameObject().name()); }
};

struct Recording {
  std::vector<float> values;
  std::vector<std::string> events;
};

Recording RunScene() {
  Engine::Reset();
  Recording rec;
  Block("Floor", {0, -1}, {20, 1});
  Block("Left", {-8, 3}, {1, 8});
  Block("Right", {8, 3}, {1, 8})->transform().SetRotation(10);
  auto* sweeper = GameObject::Create("Sweeper");
  sweeper->transform().SetPosition({0, 1});
  sweeper->AddComponent<Rigidbody2D>(RigidbodyType2D::kinematicBody);
  sweeper->AddComponent<BoxCollider2D>(Vector2{6, 0.3f});
  sweeper->AddComponent<Sweeper>();
  std::vector<GameObject*> movers;
  for (int i = 0; i < 12; ++i) {
    GameObject* go;
    Vector2 at{-6.0f + i, 3.0f + 0.7f * static_cast<float>(i % 4)};
    // The index picks the shape in turn, giving four balls, four boxes and four triangles.
    if (i % 3 == 0) {
      go = Ball("Ball" + std::to_string(i), at, 0.3f);
    } else {
      go = GameObject::Create("Crate" + std::to_string(i));
      go->transform().SetPosition(at);
      go->transform().SetRotation(17.0f * i);
      go->AddComponent<Rigidbody2D>();
      if (i % 3 == 1) go->AddComponent<BoxCollider2D>(Vector2{0.6f, 0.4f});
      else go->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{-0.3f, -0.3f}, {0.4f, -0.2f}, {0, 0.4f}});
    }
    auto* k = go->AddComponent<Kicker>();
    k->SetName(go->name());
    k->steps = i;
    k->events = &rec.events;
    movers.push_back(go);
  }
  for (int frame = 0; frame < 300; ++frame) {
    Engine::Frame(1.0f / 60.0f);
    for (GameObject* go : movers) {
      Vector3 p = go->transform().position();
      // Three floats per mover make 36 per frame. The last frame thus begins at size - 36, and
      // index size - 35 is the first mover's final y, which the test compares with index 1.
      rec.values.push_back(p.x);
      rec.values.push_back(p.y);
      rec.values.push_back(go->transform().rotation());
    }
  }
  // The kickers point into rec, so the scene is cleared while rec still exists.
  Engine::Reset();
  return rec;
}

TEST(DeterminismTest, TheSameSceneRunsBitForBitTheSame) {
  Recording a = RunScene();
  Recording b = RunScene();
  ASSERT_EQ(a.values.size(), b.values.size());
  // Comparing bytes is stricter than comparing floats: 0 and -0 would count as different. The size
  // check above keeps the read within both buffers.
  EXPECT_EQ(std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(float)), 0);
  EXPECT_EQ(a.events, b.events);
  EXPECT_GT(a.events.size(), 20u) << "the run is not a still life";
  // Things did move and collide.
  EXPECT_NE(a.values[1], a.values[a.values.size() - 35]);
}

}  // namespace
