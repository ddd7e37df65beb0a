/*
 * Drives single tweens through the engine's frame loop and checks the values, callbacks and
 * lifetime that come out. A tween is made with a getter and setter or through a shortcut, set up
 * before its first frame, and then advanced by Frames in steps of 1/16 s. Creating one leaves the
 * value alone unless it is a From tween. Tween is a handle that can outlast what it controls, so
 * IsActive and ActiveCount tell whether anything still runs. The last part plays punches and
 * shakes and requires the target to return exactly to its start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Frames of an exact binary length, so played times add up without rounding.
constexpr float DT = 0.0625f;

// Stands in for renderers, images and cameras that the shortcuts drive.
class Paint : public Component {
 public:
  Color color() const { return _color; }
  // Only colour writes are counted, so a test that relies on writes has to animate the colour.
  void SetColor(Color c) {
    _color = c;
    ++writes;
  }
  float fillAmount() const { return _fill; }
  void SetFillAmount(float v) { _fill = v; }
  float fieldOfView() const { return _fov; }
  void SetFieldOfView(float v) { _fov = v; }
  int writes = 0;

 private:
  Color _color = Color::white();
  float _fill = 1;
  float _fov = 60;
};

// Adds nothing of its own; the tests that wait for a tween need a behaviour to call StartSequence
// on.
class Host : public Behaviour {};

class TweenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The default ease is static and shared between tests, so it is fixed here. Tests that set no
    // ease, such as the one expecting 0.75 at half time, depend on it.
    Tween::defaultEase = Ease::OutQuad;
    object = GameObject::Create("Tweened");
  }
  void Frames(int n) { RunFrames(n, DT); }
  // The lambdas hold a pointer to value, so the variable must live as long as the tween is played.
  // A linear ease keeps expected values a simple share of the duration.
  Tween Linear(float& value, float end, float duration) {
    float* p = &value;
    return Tween::To([p] { return *p; }, [p](float v) { *p = v; }, end, duration).SetEase(Ease::Linear);
  }
  GameObject* object = nullptr;
};

TEST_F(TweenTest, StartsInTheNextFrameAndFollowsItsEase) {
  float linear = 0, eased = 0;
  Linear(linear, 1, 1);
  float* p = &eased;
  Tween::To([p] { return *p; }, [p](float v) { *p = v; }, 1, 1);  // default OutQuad
  EXPECT_EQ(linear, 0);
  // Half of the duration: linear gives 0.5, OutQuad gives 1 - 0.5 * 0.5 = 0.75.
  Frames(8);
  EXPECT_FLOAT_EQ(linear, 0.5f);
  EXPECT_FLOAT_EQ(eased, 0.75f);
  Frames(8);
  EXPECT_EQ(linear, 1.0f);
  EXPECT_EQ(eased, 1.0f);
  EXPECT_EQ(Tween::ActiveCount(), 0);  // killed once complete
}

TEST_F(TweenTest, VectorAndColourValuesMoveComponentwise) {
  Vector2 v2{0, 10};
  Color c = Color::black();
  Tween::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(4, 2), 1).SetEase(Ease::Linear);
  Tween::To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 0), 1).SetEase(Ease::Linear);
  // A quarter of the way: y falls from 10 towards 2 and reaches 8. Black starts with alpha 1, so
  // alpha falls to 0.75 while the other channels rise.
  Frames(4);
  EXPECT_FLOAT_EQ(v2.x, 1);
  EXPECT_FLOAT_EQ(v2.y, 8);
  EXPECT_FLOAT_EQ(c.r, 0.25f);
  EXPECT_FLOAT_EQ(c.g, 0.125f);
  EXPECT_FLOAT_EQ(c.a, 0.75f);
}

TEST_F(TweenTest, TransformShortcutsMoveScaleAndRotate) {
  Transform& t = object->transform();
  t.SetPosition({1, 1, 0});
  Tween::Move(t, {3, 5, 0}, 0.5f).SetEase(Ease::Linear);
  // The single number scales all three axes, z included.
  Tween::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear);
  Tween::Rotate(t, 90, 0.5f).SetEase(Ease::Linear);
  Frames(4);
  EXPECT_FLOAT_EQ(t.position().x, 2);
  EXPECT_FLOAT_EQ(t.position().y, 3);
  EXPECT_FLOAT_EQ(t.localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(t.localScale().z, 1.5f);
  EXPECT_FLOAT_EQ(t.rotation(), 45);
  Frames(4);
  EXPECT_EQ(t.position(), Vector3(3, 5, 0));
  EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(t.rotation(), 90);
}

TEST_F(TweenTest, PerAxisMovesLeaveTheOtherAxesAlone) {
  Transform& t = object->transform();
  t.SetLocalPosition({1, 2, 3});
  // Both tweens run at once on one transform. Each must write only its own axis, or it would undo
  // what the other does.
  Tween::MoveLocalX(t, 5, 0.25f);
  Tween::ScaleY(t, 3, 0.25f);
  Frames(4);
  EXPECT_EQ(t.localPosition(), Vector3(5, 2, 3));
  EXPECT_EQ(t.localScale(), Vector3(1, 3, 1));
}

TEST_F(TweenTest, FastRotationTakesTheShortWayAndBeyond360TakesTheLiteralOne) {
  Transform& a = object->transform();
  Transform& b = GameObject::Create("B")->transform();
  a.SetRotation(350);
  b.SetRotation(350);
  Tween::RotateLocal(a, 10, 1).SetEase(Ease::Linear);
  Tween::RotateLocal(b, 10, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  // From 350 to 10 the short way is +20, so half way is 360, read back without wrapping to 0. The
  // literal way is -340, so half way is 180.
  Frames(8);
  EXPECT_FLOAT_EQ(a.localRotation(), 360);
  EXPECT_FLOAT_EQ(b.localRotation(), 180);
}

TEST_F(TweenTest, RelativeAndFromTweens) {
  Transform& t = object->transform();
  t.SetLocalPosition({1, 0, 0});
  // The target counts from the start: 1 + 2 = 3.
  Tween::MoveLocal(t, {2, 0, 0}, 0.5f).SetRelative();
  Frames(8);
  EXPECT_EQ(t.localPosition().x, 3);

  float v = 10;
  Linear(v, 4, 1).From();  // jumps to 4 at once, plays back to 10
  EXPECT_EQ(v, 4);
  Frames(8);
  EXPECT_FLOAT_EQ(v, 7);
  Frames(8);
  EXPECT_EQ(v, 10);

  float w = 10;
  // It ends at 10, where w began, and not at the literal 0 passed as the end.
  Linear(w, 0, 1).FromValue(2.0f, true);  // from 10 + 2
  EXPECT_EQ(w, 12);
  Frames(16);
  EXPECT_EQ(w, 10);
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartCallback) {
  float v = 0;
  int starts = 0;
  Linear(v, 1, 0.5f).SetDelay(0.25f).OnStart([&] { ++starts; });
  // The delay takes 4 frames. After 3 of them neither the value nor OnStart may have moved.
  Frames(3);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(starts, 0);
  Frames(1);  // the delay is over: the tween starts at its beginning
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(v, 0);
  Frames(4);
  EXPECT_FLOAT_EQ(v, 0.5f);
  Frames(10);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(starts, 1);
}

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  // 40 frames stand for a finished tween: the longest case, three loops of 8 frames, needs 24. The
  // test compares with this number to decide whether to check the step count.
  int frames;  // of DT
  float expected;
};

TEST_F(TweenTest, LoopTypes) {
  // One loop is 0.5 s (8 frames) from 0 to 1, linear.
  const LoopCase cases[] = {
      {"restart, in the second loop", LoopType::Restart, 3, 10, 0.25f},
      {"restart, finished", LoopType::Restart, 3, 40, 1},
      {"yoyo, going back", LoopType::Yoyo, 2, 10, 0.75f},
      {"yoyo, finished even: back at the start", LoopType::Yoyo, 2, 40, 0},
      {"yoyo, finished odd", LoopType::Yoyo, 3, 40, 1},
      {"incremental, in the third loop", LoopType::Incremental, 3, 20, 2.5f},
      {"incremental, finished", LoopType::Incremental, 3, 40, 3},
  };
  for (const LoopCase& c : cases) {
    // A case that stops in mid-loop leaves its tween running with a pointer to the v of that pass.
    // The reset drops it before the next frame could write to a variable that is gone.
    Engine::Reset();
    float v = 0;
    int steps = 0;
    // Yoyo after 10 frames is 2 frames into its way back, 1 - 2/8 = 0.75. Incremental after 20
    // frames has two whole loops plus 4 of 8 frames, 2.5, because each loop adds on top of the one
    // before.
    Linear(v, 1, 0.5f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    Frames(c.frames);
    EXPECT_FLOAT_EQ(v, c.expected) << c.name;
    if (c.frames == 40) {
      EXPECT_EQ(steps, c.loops) << c.name;
    }
  }
}

TEST_F(TweenTest, InfiniteLoopsRunUntilKilled) {
  float v = 0;
  bool completed = false, killed = false;
  Tween t = Linear(v, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; }).OnKill([&] {
    killed = true;
  });
  // 400 frames are 50 loops of 8. The count is even, so the next loop runs forwards and 4 more
  // frames give 0.5.
  Frames(400);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.CompletedLoops(), 50);
  // An endless tween has no end to jump to, so the call must leave it running and must not fire
  // OnComplete.
  t.Complete();  // cannot complete
  EXPECT_TRUE(t.IsActive());
  Frames(4);
  EXPECT_FLOAT_EQ(v, 0.5f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(killed);
  EXPECT_FALSE(completed);
  Frames(4);
  EXPECT_FLOAT_EQ(v, 0.5f);  // stays where it was
}

TEST_F(TweenTest, CallbacksComeInOrder) {
  float v = 0;
  std::vector<std::string> log;
  Linear(v, 1, 0.125f)
      .SetLoops(2)
      .OnStart([&] { log.push_back("start"); })
      .OnUpdate([&] { log.push_back("update"); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  // Each loop takes 2 frames, so the tween is done after 4. The other two frames show that nothing
  // fires after the kill. Within a frame the update comes before the step, and the last step
  // before complete and kill.
  Frames(6);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "step", "update", "update", "step", "complete",
                                           "kill"}));
}

TEST_F(TweenTest, CompleteAndKillSemantics) {
  struct Case {
    const char* name;
    int action;  // 0 Complete(), 1 Kill(true), 2 Kill()
    float value;
    int completes;
  };
  // All three end the tween and fire OnKill once. Only Complete() and Kill(true) move the value to
  // its end and report completion; a plain Kill() leaves it at the 0.5 reached after 8 of 16
  // frames.
  const Case cases[] = {{"Complete", 0, 1, 1}, {"Kill(true)", 1, 1, 1}, {"Kill()", 2, 0.5f, 0}};
  for (const Case& c : cases) {
    Engine::Reset();
    float v = 0;
    int completes = 0, kills = 0;
    std::vector<std::string> order;
    Tween t = Linear(v, 1, 1)
                  .OnComplete([&] {
                    ++completes;
                    order.push_back("complete");
                  })
                  .OnKill([&] {
                    ++kills;
                    order.push_back("kill");
                  });
    Frames(8);
    if (c.action == 0) t.Complete();
    else t.Kill(c.action == 1);
    EXPECT_FLOAT_EQ(v, c.value) << c.name;
    EXPECT_EQ(completes, c.completes) << c.name;
    EXPECT_EQ(kills, 1) << c.name;
    EXPECT_EQ(order.back(), "kill") << c.name;
    EXPECT_FALSE(t.IsActive()) << c.name;
    // The handle now points at a dead tween. Further calls on it must do nothing, so the counts
    // stay as they were.
    t.Complete();
    t.Kill(true);
    Frames(20);
    EXPECT_EQ(completes, c.completes) << c.name;
    EXPECT_EQ(kills, 1) << c.name;
  }
}

TEST_F(TweenTest, CompleteBeforeItStartedSkipsTheDelay) {
  float v = 0;
  Tween t = Linear(v, 3, 1).SetDelay(5);
  // No frame has run, so the end value has to be written inside this call, without waiting out the
  // 5 s delay.
  t.Complete();
  EXPECT_EQ(v, 3);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, AutoKillOffKeepsACompletedTweenForRestart) {
  float v = 0;
  int completes = 0;
  // Without auto-kill a finished tween stays active, which is what lets the handle restart it
  // later.
  Tween t = Linear(v, 1, 0.25f).SetAutoKill(false).OnComplete([&] { ++completes; });
  Frames(4);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  // The start value is written at once, not in the next frame. The second run then completes anew
  // and brings the count to 2.
  t.Restart();
  EXPECT_EQ(v, 0);
  Frames(2);
  EXPECT_FLOAT_EQ(v, 0.5f);
  Frames(2);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
  float game = 0, real = 0;
  Linear(game, 1, 0.5f);
  // SetUpdate(true) puts the tween on unscaled time, so timeScale does not touch it.
  Linear(real, 1, 0.5f).SetUpdate(true);
  Time::timeScale = 0;
  Frames(4);
  EXPECT_EQ(game, 0);
  EXPECT_FLOAT_EQ(real, 0.5f);
  // At half speed 4 frames give the scaled tween 0.125 s of its 0.5 s, which is 0.25.
  Time::timeScale = 0.5f;
  Frames(4);
  EXPECT_FLOAT_EQ(game, 0.25f);
  EXPECT_EQ(real, 1);
}

TEST_F(TweenTest, PausedTweensWait) {
  float v = 0;
  Tween t = Linear(v, 1, 0.5f);
  Frames(2);
  t.Pause();
  // Paused time does not count: the value stays at 0.25, and after Play it goes on from there
  // instead of jumping.
  Frames(10);
  EXPECT_FLOAT_EQ(v, 0.25f);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  t.Play();
  Frames(2);
  EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, TweensAreFoundByTheirTarget) {
  Transform& t = object->transform();
  Transform& other = GameObject::Create("Other")->transform();
  EXPECT_FALSE(Tween::IsTweening(&t));
  // Tweens on the transform are found as soon as they are made, before any frame has started them.
  Tween::Scale(t, 2.0f, 1);
  Tween::MoveLocal(t, {1, 0, 0}, 1);
  Tween::Scale(other, 3.0f, 1);
  EXPECT_TRUE(Tween::IsTweening(&t));
  Frames(4);
  // The return value is the number of tweens reached: the two on t, but not the one on other.
  EXPECT_EQ(Tween::Complete(&t), 2);
  EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(t.localPosition(), Vector3(1, 0, 0));
  EXPECT_FALSE(Tween::IsTweening(&t));
  EXPECT_TRUE(Tween::IsTweening(&other));
  EXPECT_EQ(Tween::Kill(&other), 1);
  EXPECT_FALSE(Tween::IsTweening(&other));
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ComponentShortcutsTargetTheComponent) {
  Paint* paint = object->AddComponent<Paint>();
  Tween::Fade(*paint, 0, 0.5f).SetEase(Ease::Linear);
  Tween::FillAmount(*paint, 0, 0.5f).SetEase(Ease::Linear);
  Tween::FieldOfView(*paint, 30, 0.5f).SetEase(Ease::Linear);
  EXPECT_TRUE(Tween::IsTweening(paint));
  // The target is the component itself, so asking for its transform on the same object finds
  // nothing.
  EXPECT_FALSE(Tween::IsTweening(&object->transform()));
  Frames(4);
  EXPECT_EQ(paint->color().r, 1);  // alpha only
  EXPECT_FLOAT_EQ(paint->color().a, 0.5f);
  EXPECT_FLOAT_EQ(paint->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(paint->fieldOfView(), 45);
  // Ends all three tweens. If the fade still ran, it would write alpha against the colour tween
  // that follows.
  Tween::Kill(paint);
  Tween::ColorTo(*paint, Color(0, 0, 0, 1), 0.5f);
  Frames(8);
  EXPECT_EQ(paint->color(), Color(0, 0, 0, 1));
}

TEST_F(TweenTest, TweensOnDestroyedObjectsStopQuietly) {
  Paint* paint = object->AddComponent<Paint>();
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  Tween::Fade(*paint, 0, 1).OnComplete(count).OnKill(count);
  Tween::Scale(object->transform(), 2.0f, 1).OnComplete(count).OnKill(count);
  Tween::PunchPosition(object->transform(), {1, 0, 0}, 1).OnKill(count);
  Frames(2);
  // The count is copied before Destroy, as paint must not be read once the object is gone.
  int writes = paint->writes;
  EXPECT_GT(writes, 0);
  Destroy(object);
  Frames(20);
  // Neither completion nor kill is reported when a target disappears, and this holds for the punch
  // as well.
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ADestroyedTargetStopsTheSetterOnceItIsGone) {
  Paint* paint = object->AddComponent<Paint>();
  Ref<Paint> ref(paint);
  int writes = 0;
  // The lambdas hold a Ref, which turns false when the component is gone, instead of a raw pointer
  // that would dangle.
  Tween::To([ref] { return ref ? ref->fillAmount() : 0.0f; },
            [ref, &writes](float v) {
              // Counted before the check on ref, so the count shows whether the setter is called
              // at all and not merely whether it had an effect.
              ++writes;
              if (ref) ref->SetFillAmount(v);
            },
            0, 1)
      .SetTarget(paint);
  Frames(2);
  EXPECT_EQ(writes, 2);
  Destroy(paint);
  Frames(1);  // it lives to the end of this frame, as destroyed objects do
  EXPECT_EQ(writes, 3);
  EXPECT_FALSE(ref);
  Frames(10);
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ASequenceCanWaitForATween) {
  Host* host = object->AddComponent<Host>();
  float v = 0;
  Tween t = Linear(v, 1, 0.25f);
  std::int64_t resumedAt = -1, completedAt = -1;
  float seen = -1;
  t.OnComplete([&] { completedAt = Time::frameCount; });
  // Everything is passed as a parameter because parameters are kept in the coroutine's own frame,
  // whereas captures would live in the lambda object. The references still need the locals to
  // outlive the wait.
  auto wait = [](Tween tw, float& value, float& seenValue, std::int64_t& at) -> Sequence {
    co_await tw.WaitForCompletion();
    seenValue = value;
    at = Time::frameCount;
  };
  host->StartSequence(wait(t, v, seen, resumedAt));
  // The tween lasts 4 frames, so after 3 the waiter must still be held.
  Frames(3);
  EXPECT_EQ(resumedAt, -1);
  Frames(2);
  EXPECT_EQ(completedAt, 4);
  EXPECT_EQ(resumedAt, completedAt);  // tweens play before sequences resume
  EXPECT_EQ(seen, 1);

  // Already finished (or killed): no wait at all.
  Tween done;
  // An empty handle has nothing to wait for, so the body runs to its end inside StartSequence, in
  // the current frame.
  std::int64_t immediate = -1;
  host->StartSequence(wait(done, v, seen, immediate));
  EXPECT_EQ(immediate, Time::frameCount);
}

TEST_F(TweenTest, KillingAWaitedTweenReleasesTheWaiter) {
  Host* host = object->AddComponent<Host>();
  float v = 0, seen = -1;
  std::int64_t at = -1;
  Tween t = Linear(v, 1, 10);
  auto wait = [](Tween tw, float& value, float& seenValue, std::int64_t& when) -> Sequence {
    co_await tw.WaitForCompletion();
    seenValue = value;
    when = Time::frameCount;
  };
  host->StartSequence(wait(t, v, seen, at));
  Frames(2);
  t.Kill();
  // The kill happens between frames, after frame 2, and the waiter resumes in the next one, frame
  // 3.
  Frames(1);
  EXPECT_EQ(at, 3);
}

TEST_F(TweenTest, DelayedCallAndVirtualFloat) {
  int calls = 0;
  std::vector<float> values;
  Tween::DelayedCall(0.25f, [&] { ++calls; });
  Tween::Float(2, 4, 0.25f, [&](float x) { values.push_back(x); }).SetEase(Ease::Linear);
  Time::timeScale = 0;  // the delayed call ignores it by default, the float does not
  Frames(4);
  EXPECT_EQ(calls, 1);
  // With scaled time at 0 the float may either not have been reported yet or have been reported at
  // its start.
  EXPECT_TRUE(values.empty() || values.back() == 2);
  Time::timeScale = 1;
  Frames(4);
  EXPECT_EQ(values.back(), 4);
  // The four moving frames report 2.5, 3, 3.5 and 4, so the third from the end is 3.
  EXPECT_FLOAT_EQ(values[values.size() - 3], 3);
}

TEST_F(TweenTest, CustomEasesFromACurveAndAFunction) {
  float a = 0, b = 0;
  // A curve over 0..2: the tween reads it stretched over its own duration.
  Linear(a, 1, 1).SetEase(AnimationCurve::Linear(0, 0, 2, 4));
  Linear(b, 1, 1).SetEase([](float t) { return t * t * t; });
  // Half way reads the curve at time 1 of 2, where it is 2. The result goes past the end value of
  // 1, so an ease is not clamped. The function gives 0.5 cubed, 0.125.
  Frames(8);
  EXPECT_FLOAT_EQ(a, 2);
  EXPECT_FLOAT_EQ(b, 0.125f);
}

TEST_F(TweenTest, SettingsAfterTheStartAreIgnored) {
  float v = 0;
  Tween t = Linear(v, 1, 0.5f);
  Frames(1);
  // The tween has started, so each of these is ignored. With the delay or the loops in force it
  // could not be finished after 8 frames.
  t.SetDelay(10).SetLoops(5).SetRelative();
  Frames(7);
  EXPECT_EQ(v, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
  Transform& t = object->transform();
  int kills = 0, updates = 0;
  Tween self;
  // self is captured by reference and assigned only afterwards. That works because callbacks first
  // run in a later frame, when the handle is already filled in.
  self = Tween::MoveLocalX(t, 10, 1).OnUpdate([&] {
    if (++updates == 2) self.Kill();
  }).OnKill([&] { ++kills; });
  // A chain: the next tween on the same target is made when the first completes.
  Tween::ScaleX(t, 2, 0.125f).OnComplete([&] { Tween::ScaleX(t, 3, 0.125f).SetEase(Ease::Linear); });
  // The first ScaleX tween ends in frame 2, and its callback adds the next one while the tweens
  // are being updated. The value stays at 2 in that frame.
  Frames(2);
  EXPECT_EQ(t.localScale().x, 2);
  EXPECT_TRUE(Tween::IsTweening(&t));
  Frames(1);  // the new tween starts in the next frame
  EXPECT_FLOAT_EQ(t.localScale().x, 2.5f);
  Frames(5);
  EXPECT_EQ(t.localScale().x, 3);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(self.IsActive());
  // Killing everything from a callback, the callback's own tween included.
  Tween::MoveLocalY(t, 1, 1).OnUpdate([] { Tween::KillAll(); });
  Tween::MoveLocalY(t, 1, 1);
  Frames(2);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, AnEngineResetDropsEverythingWithoutCallbacks) {
  float v = 0;
  int callbacks = 0;
  Tween t = Linear(v, 1, 1).OnKill([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
  Frames(2);
  // Unlike a kill, a reset fires no callbacks, but handles kept from before it still report
  // inactive.
  Engine::Reset();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_EQ(callbacks, 0);
}

// --- Punch and shake -----------------------------------------------------------------------------

struct ShapeCase {
  const char* name;
  int kind;  // 0 punch position, 1 punch scale, 2 punch rotation, 3 shake position, 4 shake rotation, 5 shake scale
  float duration;
  int vibrato;
  // Passed on as such for punches. Shakes only look at whether it is above 0, which switches their
  // fading on.
  float elasticity;
  float frame;
};

// Adds the ShapeCase parameter to the tween fixture, so each case gets a fresh object.
class PunchShakeTest : public TweenTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PunchShakeTest, EndsExactlyWhereItStarted) {
  const ShapeCase& c = GetParam();
  Random::Seed(7);
  Transform& t = object->transform();
  // Values such as 0.3 and -1.7 have no exact binary form, so adding and subtracting offsets could
  // leave a rounding error. The exact comparisons at the end need the start value itself to be
  // restored.
  const Vector3 pos{0.3f, -1.7f, 0.1f}, scale{1.1f, 0.9f, 1};
  const float rot = 33.3f;
  t.SetLocalPosition(pos);
  t.SetLocalScale(scale);
  t.SetLocalRotation(rot);
  switch (c.kind) {
    case 0: Tween::PunchPosition(t, {0, -0.4f, 0}, c.duration, c.vibrato, c.elasticity); break;
    case 1: Tween::PunchScale(t, {0.2f, -0.3f, 0}, c.duration, c.vibrato, c.elasticity); break;
    case 2: Tween::PunchRotation(t, 30, c.duration, c.vibrato, c.elasticity); break;
    case 3: Tween::ShakePosition(t, c.duration, 10.0f, c.vibrato, 90, c.elasticity > 0); break;
    case 4: Tween::ShakeRotation(t, c.duration, 45, c.vibrato, 90, c.elasticity > 0); break;
    default: Tween::ShakeScale(t, c.duration, Vector3(0.5f, 0.2f, 0), c.vibrato, 90, c.elasticity > 0); break;
  }
  float maxDeviation = 0;
  int frames = 0;
  // The limit keeps a tween that never ends from hanging the test, and the check after the loop
  // turns it into a failure.
  while (Tween::IsTweening(&t) && frames < 1000) {
    RunFrames(1, c.frame);
    ++frames;
    // All three properties are watched, so one loop serves each kind, and a shape that changes the
    // wrong property is caught by the final checks.
    maxDeviation = std::max({maxDeviation, (t.localPosition() - pos).magnitude(), (t.localScale() - scale).magnitude(),
                             std::fabs(t.localRotation() - rot)});
  }
  EXPECT_LT(frames, 1000);
  // Proves that something moved; a tween that did nothing would pass the comparisons below.
  EXPECT_GT(maxDeviation, 0.01f) << c.name;
  EXPECT_EQ(t.localPosition(), pos) << c.name;
  EXPECT_EQ(t.localScale(), scale) << c.name;
  EXPECT_EQ(t.localRotation(), rot) << c.name;
}

// The cases vary the frame length as well as the shape. 0.5 s is no multiple of 0.07 s, so the
// eighth frame overshoots the end, and long frames may jump over whole swings. One vibration in
// 0.3 s and three in 0.2 s both come to less than a single swing and fall back to the minimum of
// two.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PunchShakeTest,
    ::testing::Values(ShapeCase{"punch position", 0, 0.3f, 10, 1, 1 / 60.0f},
                      ShapeCase{"punch scale, no elasticity", 1, 0.2f, 3, 0, 1 / 60.0f},
                      ShapeCase{"punch rotation, long frames", 2, 0.5f, 10, 1, 0.07f},
                      ShapeCase{"punch, one vibration", 1, 0.3f, 1, 0, 1 / 30.0f},
                      ShapeCase{"shake position, fading", 3, 0.4f, 20, 1, 1 / 60.0f},
                      ShapeCase{"shake rotation, steady", 4, 0.5f, 10, 0, 1 / 50.0f},
                      ShapeCase{"shake scale by vector", 5, 0.4f, 10, 1, 0.033f}));

TEST_F(TweenTest, CompletingAPunchOrShakeAlsoLandsOnTheStart) {
  Transform& t = object->transform();
  t.SetLocalScale(Vector3(1, 2, 1));
  Tween::PunchScale(t, {0.5f, 0.5f, 0}, 1);
  Tween::ShakePosition(t, 1, 3.0f);
  Frames(3);
  EXPECT_NE(t.localScale(), Vector3(1, 2, 1));
  // For these shapes the end is the start value, so completing in mid-swing must go there and not
  // to the peak of a swing.
  Tween::Complete(&t);
  EXPECT_EQ(t.localScale(), Vector3(1, 2, 1));
  EXPECT_EQ(t.localPosition(), Vector3::zero());
}

TEST_F(TweenTest, PunchGoesOutAlongItsDirectionFirst) {
  Transform& t = object->transform();
  Tween::PunchPosition(t, {0, -1, 0}, 1, 2, 1).SetEase(Ease::Linear);
  // Two swings, the first of a third of the time: out to -1 at 1/3 s.
  float lowest = 0, highest = 0;
  for (int i = 0; i < 20; ++i) {
    RunFrames(1, 0.05f);
    lowest = std::min(lowest, t.localPosition().y);
    highest = std::max(highest, t.localPosition().y);
  }
  // Frames of 0.05 s miss the peak at 1/3 s. The nearest sample is at 0.35 s, where y is about
  // -0.975, hence the wide tolerance.
  EXPECT_NEAR(lowest, -1, 0.1f);
  // With two swings the second one only leads back to zero, so even full elasticity never carries
  // y to the other side.
  EXPECT_EQ(highest, 0);
}

}  // namespace
