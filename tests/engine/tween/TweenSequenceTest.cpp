/*
 * Plays tween sequences frame by frame and checks what their nested tweens have written at chosen
 * times. A test builds its timeline first, since a started sequence refuses changes, then advances
 * the engine in steps of 1/16 s and reads the floats or the transform that the tweens write to.
 * Callbacks count or log their calls, which shows in which frame and how often the timeline passed
 * them. A finished or killed sequence becomes inactive and takes its nested tweens with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSequence.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A sixteenth of a second is exact in binary, so 4 frames make exactly 0.25 s and boundaries on
// the timeline are hit without rounding.
constexpr float DT = 0.0625f;

class TweenSequenceTest : public EngineTest {
 protected:
  void Frames(int n) { RunFrames(n, DT); }
  // The lambdas keep a pointer to value, so the float must outlive the last frame in which the
  // tween plays. With the linear ease the value is proportional to the time played.
  Tween Linear(float& value, float end, float duration) {
    float* p = &value;
    return Tween::To([p] { return *p; }, [p](float v) { *p = v; }, end, duration).SetEase(Ease::Linear);
  }
};

TEST_F(TweenSequenceTest, AppendPlaysOneAfterTheOtherAndJoinAlongside) {
  float a = 0, b = 0, c = 0;
  auto s = TweenSequence::Create();
  // Timeline: a from 0 to 0.5, b from 0.5 to 1, and c from 0.5 to 0.75, since Join takes the start
  // of the tween appended last.
  s.Append(Linear(a, 1, 0.5f)).Append(Linear(b, 1, 0.5f)).Join(Linear(c, 1, 0.25f));
  EXPECT_FLOAT_EQ(s.Duration(), 1);
  Frames(4);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  // b and c are both 0.125 s in: 0.125 / 0.5 = 0.25 and 0.125 / 0.25 = 0.5.
  Frames(6);  // 0.625 s
  EXPECT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0.25f);
  EXPECT_FLOAT_EQ(c, 0.5f);
  Frames(6);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, InsertIntervalsCallbacksAndNestedDelays) {
  float a = 0, b = 0;
  std::vector<std::string> log;
  auto s = TweenSequence::Create();
  // Callbacks land at 0, 0.25 and 0.75 s, which are frames 1, 4 and 12. The one at 0 waits for the
  // first frame, because creating a sequence plays nothing.
  s.AppendCallback([&] { log.push_back("begin@" + std::to_string(Time::frameCount)); })
      .AppendInterval(0.25f)
      .AppendCallback([&] { log.push_back("mid@" + std::to_string(Time::frameCount)); })
      .Append(Linear(a, 1, 0.25f).SetDelay(0.25f))  // its delay shifts it to 0.5 .. 0.75
      .Insert(0.125f, Linear(b, 2, 0.25f))
      .AppendCallback([&] { log.push_back("end@" + std::to_string(Time::frameCount)); });
  s.OnComplete([&] { log.push_back("complete@" + std::to_string(Time::frameCount)); });
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"begin@1"}));
  EXPECT_EQ(b, 0);  // reached its start
  // b was inserted at 0.125 s, so at 0.25 s it is halfway to 2, independent of the interval it
  // overlaps.
  Frames(2);
  EXPECT_FLOAT_EQ(b, 1);
  Frames(4);
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_EQ(b, 2);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 0.5f);
  Frames(4);
  // The callback at the very end still fires before OnComplete in the same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "mid@4", "end@12", "complete@12"}));
}

TEST_F(TweenSequenceTest, ChainedTweensOfOnePropertyLoopFromTheirStart) {
  // The squash loop: to (0.9, 1.1) then back to 1, without end.
  Transform& t = GameObject::Create("Squash")->transform();
  auto s = TweenSequence::Create();
  // The second tween has to start from 0.9, where the first one ends, and not from the scale of 1
  // seen while building. One loop lasts 0.375 s, or 6 frames.
  s.Append(Tween::Scale(t, Vector3(0.9f, 1.1f, 1), 0.25f).SetEase(Ease::Linear))
      .Append(Tween::Scale(t, 1.0f, 0.125f).SetEase(Ease::Linear));
  s.SetLoops(-1);
  Frames(2);
  EXPECT_FLOAT_EQ(t.localScale().x, 0.95f);
  Frames(2);
  EXPECT_FLOAT_EQ(t.localScale().x, 0.9f);
  Frames(1);
  EXPECT_FLOAT_EQ(t.localScale().x, 0.95f);
  Frames(1);  // 0.375 s: the loop ends where it began and starts again
  EXPECT_FLOAT_EQ(t.localScale().x, 1);
  Frames(2);
  EXPECT_FLOAT_EQ(t.localScale().x, 0.95f);
  // Twenty whole loops later the phase is the same, so neither time nor scale has drifted.
  Frames(6 * 20);
  EXPECT_FLOAT_EQ(t.localScale().x, 0.95f);
  EXPECT_FLOAT_EQ(t.localScale().y, 1.05f);
  EXPECT_TRUE(s.IsPlaying());
  s.Kill();
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, YoyoPlaysTheTimelineBackwardsWithItsCallbacks) {
  float a = 0, b = 0;
  std::vector<std::string> log;
  auto s = TweenSequence::Create();
  s.Append(Linear(a, 1, 0.25f)).AppendCallback([&] { log.push_back("middle"); }).Append(Linear(b, 1, 0.25f));
  // Yoyo runs the second loop from 0.5 s back to 0, so the callback at 0.25 s is crossed once in
  // each direction.
  s.SetLoops(2, LoopType::Yoyo);
  Frames(8);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  Frames(2);  // going back: b first
  EXPECT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0.5f);
  // Six frames back is 0.375 s, which puts the timeline at 0.5 - 0.375 = 0.125 s: b is at its
  // start again and a is halfway.
  Frames(4);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0);
  Frames(4);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"middle", "middle"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, RestartLoopsFireCallbacksOncePerLoop) {
  int begins = 0, ends = 0, steps = 0;
  float a = 0;
  auto s = TweenSequence::Create();
  s.AppendCallback([&] { ++begins; }).Append(Linear(a, 1, 0.25f)).AppendCallback([&] { ++ends; });
  s.SetLoops(3).OnStepComplete([&] { ++steps; });
  // One loop takes 4 frames. The fifth frame has finished loop one and is 0.0625 s into loop two,
  // so the callback at 0 has fired twice and the one at the end once.
  Frames(5);
  EXPECT_EQ(begins, 2);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(a, 0.25f);
  Frames(20);
  EXPECT_EQ(begins, 3);
  EXPECT_EQ(ends, 3);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(a, 1);
}

TEST_F(TweenSequenceTest, InstantTweensApplyAgainInEveryLoop) {
  float a = 0, flag = 0;
  auto s = TweenSequence::Create();
  // The zero-length tween sits at 0.25 s, and the trailing interval stretches the loop to 0.375 s,
  // or 6 frames.
  s.Append(Linear(a, 1, 0.25f)).Append(Linear(flag, 5, 0)).AppendInterval(0.125f);
  s.SetLoops(2);
  Frames(5);
  EXPECT_EQ(flag, 5);
  // Frame 7 is one frame into loop two. The rewind must undo the instant tween as well, or flag
  // would stay at 5.
  Frames(2);  // the second loop: back to the start values
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_EQ(flag, 0);
  Frames(4);
  EXPECT_EQ(flag, 5);
  // After 11 frames only the trailing interval is left to play, and it still keeps the sequence
  // active.
  EXPECT_TRUE(s.IsActive());
  Frames(1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, CompleteJumpsToTheEndWithOrWithoutItsCallbacks) {
  for (bool withCallbacks : {false, true}) {
    Engine::Reset();
    float a = 0, b = 0;
    int middle = 0, completes = 0;
    auto s = TweenSequence::Create();
    s.Append(Linear(a, 1, 1)).AppendCallback([&] { ++middle; }).Append(Linear(b, 5, 1));
    s.OnComplete([&] { ++completes; });
    Frames(2);
    // The flag governs only the callbacks placed on the timeline. OnComplete fires once either
    // way, and both tweens reach their ends although b had not begun.
    s.Complete(withCallbacks);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(middle, withCallbacks ? 1 : 0);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(TweenSequenceTest, NestedSequencesAndTheSequenceEase) {
  float a = 0, b = 0;
  auto inner = TweenSequence::Create();
  inner.Append(Linear(a, 1, 0.25f));
  auto outer = TweenSequence::Create();
  outer.AppendInterval(0.25f).Append(inner).Append(Linear(b, 1, 0.5f));
  // The ease bends the time of the whole timeline before the nested items see it: half way
  // through, 0.5 * 0.5 = 0.25 s, which is just where inner starts.
  outer.SetEase(Ease::InQuad);
  EXPECT_FLOAT_EQ(outer.Duration(), 1);
  Frames(8);  // eased time 0.25: the inner sequence has not begun
  EXPECT_EQ(a, 0);
  // b starts at 0.5 s on the timeline, so it has played 0.0625 of its 0.5 s, which is 0.125. The
  // inner sequence was passed on the way and must be left at its end.
  Frames(4);  // 0.75 -> 0.5625 on the timeline
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0.125f);
  Frames(4);
  EXPECT_EQ(b, 1);
}

TEST_F(TweenSequenceTest, OnlyFreshTweensJoinAndOnlyBeforeTheStart) {
  LogCapture capture;
  float a = 0, b = 0, c = 0;
  Tween running = Linear(a, 1, 1);
  Frames(1);
  auto s = TweenSequence::Create();
  // One frame has already started this tween, so the sequence refuses it and it goes on alone.
  s.Append(running);
  EXPECT_FALSE(running.IsNested());
  EXPECT_TRUE(capture.Contains(LogLevel::warning, "Only a fresh tween can be nested in a tween sequence"));
  Tween fresh = Linear(b, 1, 0.25f);
  s.Append(fresh);
  EXPECT_TRUE(fresh.IsNested());
  fresh.Kill();  // controlled by its sequence
  EXPECT_TRUE(fresh.IsActive());
  // This frame starts the sequence, which closes it to further changes.
  Frames(1);
  s.Append(Linear(c, 2, 1));  // refused; it plays on its own
  EXPECT_TRUE(capture.Contains(LogLevel::warning, "A tween sequence cannot change once it has started"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.25f);
  Frames(4);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(fresh.IsActive());  // killed with its sequence
}

TEST_F(TweenSequenceTest, ASequenceOfDestroyedTargetsStopsQuietly) {
  GameObject* g = GameObject::Create("Gone");
  int callbacks = 0;
  auto s = TweenSequence::Create();
  s.Append(Tween::Scale(g->transform(), 2.0f, 0.25f)).Append(Tween::Scale(g->transform(), 1.0f, 0.25f));
  // OnKill is counted too: losing the targets must end the endless loop without reporting a kill.
  s.SetLoops(-1).OnKill([&] { ++callbacks; }).OnStepComplete([&] { ++callbacks; });
  Frames(2);
  Destroy(g);
  Frames(20);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, PrependShiftsTheTimeline) {
  float a = 0, b = 0;
  auto s = TweenSequence::Create();
  // Each prepend pushes what is already there later: a moves from 0 to 0.25 and then to 0.5 s, and
  // b from 0 to 0.25 s.
  s.Append(Linear(a, 1, 0.25f)).Prepend(Linear(b, 1, 0.25f)).PrependInterval(0.25f);
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  Frames(6);
  EXPECT_FLOAT_EQ(b, 0.5f);  // b now plays from 0.25 to 0.5
  EXPECT_EQ(a, 0);
  Frames(2);
  EXPECT_EQ(b, 1);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 0.5f);  // and a from 0.5 to 0.75
}

TEST_F(TweenSequenceTest, SequencesOnUnscaledTimeRunWhilePaused) {
  float a = 0;
  auto s = TweenSequence::Create();
  s.Append(Linear(a, 1, 0.25f)).SetUpdate(true);
  // Scaled time stands still from here on, so only the unscaled clock can bring a to its end.
  Time::timeScale = 0;
  Frames(4);
  EXPECT_EQ(a, 1);
}

}  // namespace
