#include "engine/core/Engine.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Rechecked per call: an earlier component's hook may have switched a later one off.
// The list is copied, as hooks may add or destroy components; into buffers kept from frame to
// frame (one per nesting depth) so that a frame allocates nothing.
template <typename F>
void ForEachLive(unsigned hook, F&& call) {
  static std::deque<std::vector<Component*>> buffers;  // a deque keeps outer buffers in place
  static size_t depth = 0;
  if (depth == buffers.size()) buffers.emplace_back();
  std::vector<Component*>& live = buffers[depth];
  World::Get().LiveWithHook(hook, live);
  ++depth;
  struct Leave {
    size_t& d;
    ~Leave() { --d; }
  } leave{depth};
  for (Component* c : live)
    if (c->isActiveAndEnabled() && !c->isDestroyPending() && c->hasStarted()) call(c);
}
}  // namespace

void Engine::Frame(float dt) {
  World& w = World::Get();
  ++Time::frameCount;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTimeAsDouble += dt;
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  Time::realtimeSinceStartup = Time::unscaledTime;
  double gameDelta = std::min(dt, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
  double frameTime = Time::timeAsDouble + gameDelta;

  w.CompleteUnloads();
  w.ProcessPendingLoads();
  w.RunPendingStarts();

  // Physics catches up with game time in steps of fixedDeltaTime, which may change between steps.
  int steps = 0;
  while (Time::fixedDeltaTime > 0 && Time::fixedTimeAsDouble + Time::fixedDeltaTime <= frameTime + 1e-9 &&
         steps < maxStepsPerFrame) {
    ++steps;
    float step = Time::fixedDeltaTime;
    Time::fixedTimeAsDouble += step;
    Time::fixedTime = static_cast<float>(Time::fixedTimeAsDouble);
    Time::inFixedStep = true;
    Time::deltaTime = step;
    Time::time = Time::fixedTime;
    Time::timeAsDouble = Time::fixedTimeAsDouble;
    fixedStepBegin.Raise();
    ForEachLive(HOOK_FIXED_UPDATE, [](Component* c) { c->FixedUpdate(); });
    physicsStep.Raise(step);
    SequenceScheduler::RunAfterPhysicsStep();
    Time::inFixedStep = false;
  }
  if (steps == maxStepsPerFrame) Time::fixedTimeAsDouble = std::max(Time::fixedTimeAsDouble, frameTime - Time::fixedDeltaTime);

  Time::timeAsDouble = frameTime;
  Time::time = static_cast<float>(frameTime);
  Time::deltaTime = static_cast<float>(gameDelta);

  beforeUpdate.Raise();
  w.RunPendingStarts();
  ForEachLive(HOOK_UPDATE, [](Component* c) { c->Update(); });
  afterUpdate.Raise();
  SequenceScheduler::RunFrame();
  ForEachLive(HOOK_LATE_UPDATE, [](Component* c) { c->LateUpdate(); });
  w.Sweep();
  afterFrame.Raise();
}

void Engine::Reset() {
  World::Reset();
  Time::Reset();
  onReset.Raise();
}

}  // namespace engine
