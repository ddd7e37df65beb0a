/*
 * Times engine frames over scenes of differing size, and a world position read at the end of a
 * parent chain. Each benchmark resets the engine, builds its objects before the timed loop and
 * resets again afterwards. Spinner gives a frame real Update work, while Passive overrides nothing
 * and so shows what idle components cost.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

class Spinner : public engine::Behaviour {
 public:
  void Update() override { transform().Rotate(1.0f); }
};

// Cost of one frame with a level's worth of scripted objects, nested two deep.
void BM_FrameWithBehaviours(benchmark::State& state) {
  engine::Engine::Reset();
  for (int i = 0; i < state.range(0); ++i) {
    auto* parent = engine::GameObject::Create("Block");
    parent->AddComponent<Spinner>();
    engine::GameObject::Create("Child", &parent->transform())->AddComponent<Spinner>();
  }
  for (auto _ : state) engine::Engine::Frame(1.0f / 60.0f);
  // Parent and child each carry a Spinner, so Arg 100 counts 200 items a frame.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
  engine::Engine::Reset();
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(100)->Arg(1000);

class Passive : public engine::Behaviour {};

// A level is mostly components without per-frame work (colliders, sprites, block scripts).
void BM_FrameWithPassiveComponents(benchmark::State& state) {
  engine::Engine::Reset();
  // Four separate objects per count: Arg 500 makes 2000 passive components.
  for (int i = 0; i < state.range(0); ++i)
    for (int k = 0; k < 4; ++k) engine::GameObject::Create("Block")->AddComponent<Passive>();
  engine::GameObject::Create("Player")->AddComponent<Spinner>();
  for (auto _ : state) engine::Engine::Frame(1.0f / 60.0f);
  engine::Engine::Reset();
}
BENCHMARK(BM_FrameWithPassiveComponents)->Arg(500)->Arg(2000);

void BM_WorldPositionDepth(benchmark::State& state) {
  engine::Engine::Reset();
  engine::Transform* t = &engine::GameObject::Create("Root")->transform();
  // t moves on to each new node, so Arg 8 reads the ninth transform of the chain.
  for (int i = 0; i < state.range(0); ++i) t = &engine::GameObject::Create("Node", t)->transform();
  for (auto _ : state) benchmark::DoNotOptimize(t->position());
  engine::Engine::Reset();
}
BENCHMARK(BM_WorldPositionDepth)->Arg(2)->Arg(8);

}  // namespace
