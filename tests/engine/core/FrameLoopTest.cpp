/*
 * Checks how frames of a given real length turn into physics steps, and how the clocks follow the
 * time scale. A component counts its FixedUpdate calls while RunFrames feeds the frames. The
 * expected count is frames times frame length times scale, divided by the step length. Time's
 * settings are static, so each table case resets the engine before setting its own.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class StepCounter : public Behaviour {
 public:
  int steps = 0;
  float seenDelta = 0;
  void FixedUpdate() override {
    ++steps;
    // Read inside the hook, where deltaTime must be the step length and not the frame's.
    seenDelta = Time::deltaTime;
  }
};

class FrameLoopTest : public EngineTest {};

TEST_F(FrameLoopTest, PhysicsStepsFollowScaledGameTime) {
  struct Case {
    float timeScale, fixedDelta, frame;
    int frames, expectedSteps;
  };
  // In the slow motion row, 60 frames of 1/60 s at scale 0.1 give 0.1 s of game time, which is 50
  // steps of 0.002 s.
  const Case cases[] = {
      {1.0f, 0.02f, 0.02f, 50, 50},   // one step a frame
      {1.0f, 0.02f, 1 / 60.f, 60, 50},  // 1 s of frames at 60 Hz
      {0.5f, 0.02f, 0.02f, 50, 25},   // half speed
      {0.1f, 0.002f, 1 / 60.f, 60, 50}, // slow motion shrinks the step along with the scale
      {0.0f, 0.02f, 1 / 60.f, 60, 0},   // stopped time suspends physics
      {2.0f, 0.01f, 1 / 60.f, 30, 100},
  };
  for (const Case& c : cases) {
    Engine::Reset();
    auto* counter = GameObject::Create("C")->AddComponent<StepCounter>();
    Time::timeScale = c.timeScale;
    Time::fixedDeltaTime = c.fixedDelta;
    RunFrames(c.frames, c.frame);
    // One step of slack, since sums of float frame lengths may fall just short of a step boundary.
    EXPECT_NEAR(counter->steps, c.expectedSteps, 1) << c.timeScale << " " << c.fixedDelta;
    // Without a step, seenDelta keeps its initial 0 and says nothing.
    if (c.expectedSteps) {
      EXPECT_FLOAT_EQ(counter->seenDelta, c.fixedDelta);
    }
  }
}

TEST_F(FrameLoopTest, StepLengthMayChangeBetweenFrames) {
  auto* counter = GameObject::Create("C")->AddComponent<StepCounter>();
  Time::fixedDeltaTime = 0.02f;
  RunFrames(10, 0.02f);
  Time::fixedDeltaTime = 0.01f;
  RunFrames(10, 0.02f);
  EXPECT_EQ(counter->steps, 10 + 20);
}

TEST_F(FrameLoopTest, ClocksAdvance) {
  Time::timeScale = 0.5f;
  RunFrames(60, 1 / 60.0f);
  EXPECT_NEAR(Time::unscaledTime, 1.0f, 1e-4);
  EXPECT_NEAR(Time::time, 0.5f, 1e-4);
  // Between frames deltaTime is the scaled frame length again.
  EXPECT_NEAR(Time::deltaTime, 0.5f / 60.0f, 1e-6);
  EXPECT_EQ(Time::frameCount, 60);
}

TEST_F(FrameLoopTest, LongFrameIsCappedSoPhysicsCannotSpiral) {
  auto* counter = GameObject::Create("C")->AddComponent<StepCounter>();
  Time::fixedDeltaTime = 0.02f;
  RunFrames(1, 5.0f);
  // Uncapped, 5 s would take 250 steps.
  EXPECT_LE(counter->steps, static_cast<int>(Time::maximumDeltaTime / 0.02f) + 1);
}

TEST_F(FrameLoopTest, PhysicsHookRunsAfterFixedUpdateEachStep) {
  std::vector<std::string> order;
  struct Mover : Behaviour {
    std::vector<std::string>* order;
    void FixedUpdate() override { order->push_back("move"); }
  };
  GameObject::Create("M")->AddComponent<Mover>()->order = &order;
  auto token = Engine::physicsStep.Subscribe([&](float) { order.push_back("step"); });
  Time::fixedDeltaTime = 0.01f;
  RunFrames(1, 0.02f);
  // The event is static and its handler refers to the local order, so it must be gone before the
  // test returns.
  Engine::physicsStep.Unsubscribe(token);
  EXPECT_EQ(order, (std::vector<std::string>{"move", "step", "move", "step"}));
}

}  // namespace
