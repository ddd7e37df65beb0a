/*
 * Measures what the engine's physics wrapper adds to Box2D by running each operation through both
 * on one shared world. A benchmark builds a fresh scene, fetches the native world from it, hands
 * two lambdas to TimePair and finally resets the engine. TimePair alternates the lambdas,
 * publishes the averages as counters and records them in Summary, which prints a table at exit.
 * The world pointer and the scene's object pointers belong to one Build, so they are taken again
 * after each.
 */
#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

// Our physics layer against bare Box2D calls on the very same b2World: 400 unit blocks as static
// bodies (a 40 x 10 slab) and one dynamic circle bouncing on it. Each benchmark times the two
// side by side in blocks and reports both costs and their ratio.
namespace {

using Clock = std::chrono::steady_clock;
constexpr float STEP = 0.02f;
// Reading the clock costs time too; a block spreads that cost over 64 operations.
constexpr int BLOCK = 64;  // operations per timed block

struct Scene {
  engine::Rigidbody2D* ball = nullptr;
  std::vector<engine::GameObject*> blocks;
  int groundMask = 0;
};

// Starts with a reset so nothing from an earlier benchmark stays in the scene. Block 85 is centred
// at (5.5, 2.5) and the last at (39.5, 9.5), which puts the top of the slab at y = 10; the ball's
// lower edge starts 1.75 above it.
Scene Build() {
  engine::Engine::Reset();
  Scene s;
  int ground = engine::LayerMask::NameToLayer("Ground");
  // Queries take a bit mask, not a layer number: layer 3 would become 8.
  s.groundMask = 1 << ground;
  for (int i = 0; i < 400; ++i) {
    auto* go = engine::GameObject::Create("Block");
    go->SetLayer(ground);
    go->transform().SetPosition({(i % 40) + 0.5f, (i / 40) + 0.5f});
    go->AddComponent<engine::BoxCollider2D>();
    s.blocks.push_back(go);
  }
  auto* ball = engine::GameObject::Create("Ball");
  ball->transform().SetPosition({20.5f, 12});
  s.ball = ball->AddComponent<engine::Rigidbody2D>();
  ball->AddComponent<engine::CircleCollider2D>(0.25f)->SetMaterial({0.4f, 1.0f});
  engine::Physics2D::SyncTransforms();
  // A sleeping ball would drop out of the solver and make later steps cheaper than earlier ones.
  s.ball->body()->SetSleepingAllowed(false);
  return s;
}

struct Pair {
  double ours = 0, bare = 0;
  // Counted once for both sides, since each runs the same number of operations.
  long ops = 0;
};

// The last (longest) measurement of each pair, printed when the program ends.
class Summary {
 public:
  static Summary& Get() {
    static Summary s;
    return s;
  }
  void Record(const std::string& label, double ours, double bare) {
    // The library may run a benchmark several times while it settles the iteration count. A
    // repeated label overwrites its row but keeps its place; the separate list is needed because
    // the map sorts by name.
    if (_rows.find(label) == _rows.end()) _order.push_back(label);
    _rows[label] = {ours, bare};
  }
  ~Summary() {
    // Prints nothing when a filter left out the physics benchmarks.
    if (_order.empty()) return;
    std::printf("\nPhysics layer against bare Box2D on the same world (400 static blocks, 1 circle):\n");
    for (const std::string& label : _order) {
      auto [ours, bare] = _rows[label];
      std::printf("  %-12s ours %9.1f ns   box2d %9.1f ns   ratio %.2f\n", label.c_str(), ours, bare, ours / bare);
    }
  }

 private:
  std::map<std::string, std::pair<double, double>> _rows;
  std::vector<std::string> _order;
};

// One iteration runs 64 operations of each kind, so the library's own time column covers 128 of
// them; the counters hold the cost of a single one. Alternating short blocks lets slow drift in
// the machine or the scene fall on both sides.
template <typename Ours, typename Bare>
void TimePair(benchmark::State& state, Ours&& ours, Bare&& bare, const char* label) {
  Pair p;
  int k = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < BLOCK; ++i) ours(k + i);
    auto t1 = Clock::now();
    for (int i = 0; i < BLOCK; ++i) bare(k + i);
    auto t2 = Clock::now();
    // Moves on after both blocks, so the two sides get the same indices: 0 to 63 first, then 64 to
    // 127.
    k += BLOCK;
    p.ours += std::chrono::duration<double, std::nano>(t1 - t0).count();
    p.bare += std::chrono::duration<double, std::nano>(t2 - t1).count();
    p.ops += BLOCK;
  }
  double oursNs = p.ours / static_cast<double>(p.ops), bareNs = p.bare / static_cast<double>(p.ops);
  state.counters["ours_ns"] = oursNs;
  state.counters["box2d_ns"] = bareNs;
  state.counters["ratio"] = oursNs / bareNs;
  Summary::Get().Record(label, oursNs, bareNs);
}

void BM_PhysicsStep(benchmark::State& state) {
  Build();
  b2World* world = engine::Physics2D::NativeWorld();
  // Two simulated seconds untimed, so the measurement does not begin with the ball's first fall.
  for (int i = 0; i < 100; ++i) engine::Physics2D::Simulate(STEP);
  TimePair(
      state, [](int) { engine::Physics2D::Simulate(STEP); },
      [&](int) { world->Step(STEP, engine::Physics2D::VELOCITY_ITERATIONS, engine::Physics2D::POSITION_ITERATIONS); },
      "Step");
  engine::Engine::Reset();
}
BENCHMARK(BM_PhysicsStep);

// The same, with one block moved before every step: through its transform for our layer, which
// then has to look at every collider (the usual case in play, where something always moves), and
// by SetTransform on its body for bare Box2D.
void BM_PhysicsStepAfterAMove(benchmark::State& state) {
  Scene s = Build();
  b2World* world = engine::Physics2D::NativeWorld();
  engine::Transform& corner = s.blocks.front()->transform();
  // The body is reached through the collider's fixture, so both sides move the very same block.
  b2Body* cornerBody = s.blocks.front()->GetComponent<engine::BoxCollider2D>()->fixtures().front()->GetBody();
  for (int i = 0; i < 100; ++i) engine::Physics2D::Simulate(STEP);
  TimePair(
      state,
      [&](int i) {
        // Alternates between x = 0.5 and 0.501, so each call is a real change of position while
        // the block stays in place.
        corner.SetPosition({0.5f + ((i & 1) ? 0.001f : 0.0f), 0.5f});
        engine::Physics2D::Simulate(STEP);
      },
      [&](int i) {
        cornerBody->SetTransform({0.5f + ((i & 1) ? 0.001f : 0.0f), 0.5f}, 0);
        world->Step(STEP, engine::Physics2D::VELOCITY_ITERATIONS, engine::Physics2D::POSITION_ITERATIONS);
      },
      "Step+move");
  engine::Engine::Reset();
}
BENCHMARK(BM_PhysicsStepAfterAMove);

// Ray and sweep origins above the slab, spread across it.
b2Vec2 Origin(int i) { return {0.3f + static_cast<float>((i * 7) % 394) * 0.1f, 12.0f}; }

struct ClosestRay : b2RayCastCallback {
  b2Fixture* fixture = nullptr;
  float fraction = 1;
  // Returning the fraction clips the ray there: after a hit at 0.6, only fixtures nearer than that
  // are still reported. The last one stored is therefore the closest, and fixture stays null on a
  // miss.
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float frac) override {
    fixture = f;
    fraction = frac;
    return frac;
  }
};

void BM_Raycast(benchmark::State& state) {
  Scene s = Build();
  b2World* world = engine::Physics2D::NativeWorld();
  TimePair(
      state,
      [&](int i) {
        b2Vec2 o = Origin(i);
        benchmark::DoNotOptimize(engine::Physics2D::Raycast({o.x, o.y}, {0.2f, -1}, 5, s.groundMask));
      },
      [&](int i) {
        b2Vec2 o = Origin(i);
        ClosestRay cb;
        // The direction (0.2, -1) has length sqrt(1.04), so dividing by it gives a ray exactly 5
        // long, about (0.98, -4.90). From y = 12 it ends near 7.1, well inside the slab.
        world->RayCast(&cb, o, o + 5.0f / std::sqrt(1.04f) * b2Vec2(0.2f, -1));
        benchmark::DoNotOptimize(cb.fixture);
      },
      "Raycast");
  engine::Engine::Reset();
}
BENCHMARK(BM_Raycast);

// The bare sweep: broad phase, then b2ShapeCast against each candidate.
struct BareSweep : b2QueryCallback {
  b2DistanceProxy circle;
  b2Vec2 origin, translation;
  // A fraction of the sweep, where 1 is its full length; a hit must come earlier to count.
  float best = 1;
  b2Fixture* fixture = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    b2ShapeCastInput in;
    // Boxes and circles have a single child shape, hence index 0. The block stands still as A
    // while the circle moves as B.
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB = circle;
    in.transformA = f->GetBody()->GetTransform();
    in.transformB.Set(origin, 0);
    in.translationB = translation;
    b2ShapeCastOutput out;
    if (b2ShapeCast(&out, &in) && out.lambda < best) {
      best = out.lambda;
      fixture = f;
    }
    // Candidates come in no order of distance, so the query has to go on after a hit.
    return true;
  }
};

void BM_CircleCast(benchmark::State& state) {
  Scene s = Build();
  b2World* world = engine::Physics2D::NativeWorld();
  // Declared outside the lambdas because the distance proxy keeps a pointer into the shape, which
  // must outlive the casts.
  b2CircleShape shape;
  shape.m_radius = 0.25f;
  TimePair(
      state,
      [&](int i) {
        b2Vec2 o = Origin(i);
        benchmark::DoNotOptimize(engine::Physics2D::CircleCast({o.x, o.y}, 0.25f, {0.2f, -1}, 2.5f, s.groundMask));
      },
      [&](int i) {
        BareSweep cb;
        cb.circle.Set(&shape, 0);
        cb.origin = Origin(i);
        cb.translation = 2.5f / std::sqrt(1.04f) * b2Vec2(0.2f, -1);
        b2Vec2 end = cb.origin + cb.translation;
        // Bounds the circle at both ends of the sweep. For i = 0 it goes from (0.3, 12) to about
        // (0.79, 9.55), giving a box from (0.05, 9.30) to (1.04, 12.25).
        b2AABB box{b2Min(cb.origin, end) - b2Vec2(0.25f, 0.25f), b2Max(cb.origin, end) + b2Vec2(0.25f, 0.25f)};
        world->QueryAABB(&cb, box);
        benchmark::DoNotOptimize(cb.fixture);
      },
      "CircleCast");
  engine::Engine::Reset();
}
BENCHMARK(BM_CircleCast);

struct FirstContaining : b2QueryCallback {
  b2Vec2 p;
  b2Fixture* found = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    // The tree's boxes are padded, so a candidate may not contain the point. True asks for the
    // next candidate; false ends the query at the first real hit.
    if (!f->TestPoint(p)) return true;
    found = f;
    return false;
  }
};

// Half the points inside blocks, half in the air above them.
b2Vec2 Probe(int i) { return {0.5f + static_cast<float>(i % 40), (i & 1) ? 5.5f : 11.5f}; }

void BM_OverlapPoint(benchmark::State& state) {
  Scene s = Build();
  b2World* world = engine::Physics2D::NativeWorld();
  TimePair(
      state,
      [&](int i) {
        b2Vec2 p = Probe(i);
        benchmark::DoNotOptimize(engine::Physics2D::OverlapPoint({p.x, p.y}, s.groundMask));
      },
      [&](int i) {
        FirstContaining cb;
        cb.p = Probe(i);
        // A box of zero size at the point is enough to find the candidates around it.
        world->QueryAABB(&cb, {cb.p, cb.p});
        benchmark::DoNotOptimize(cb.found);
      },
      "OverlapPoint");
  engine::Engine::Reset();
}
BENCHMARK(BM_OverlapPoint);

}  // namespace
