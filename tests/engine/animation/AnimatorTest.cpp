/*
 * Drives the Animator with small controllers built in code and checks its states, transitions,
 * events, property output and clocks. A controller holds states, parameters and transitions; an
 * Animator plays it, and an advance moves the clip, fires events it passes, takes transitions and
 * writes values to transforms or bound callbacks. The fixture sets Manual mode, so time moves only
 * through Advance, mostly in steps of 1/16 s; the tests of clocks and game frames use RunFrames
 * instead. A trigger is merely set by SetTrigger and takes effect in the next advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

constexpr float DT = 0.0625f;  // exact in binary, so clip times land on their keys

// A character: a looping idle of four sprite frames, and a spit that lifts the body and
// releases the bubble halfway through.
std::shared_ptr<AnimatorController> Character() {
  // The idle is left when the trigger spit is set, and the spit returns by itself at exit time 1,
  // the end of its clip. The first state added is the one the animator starts in.
  auto c = std::make_shared<AnimatorController>();
  AnimationClip idle("idle", 1, true);
  idle.SetSpriteFrames({0, 1, 2, 3}, 4);
  AnimationClip spit("spit", 0.5f, false);
  spit.SetCurve(AnimationProperty::POSITION_Y, AnimationCurve::Linear(0, 0, 0.5f, 1));
  spit.AddEvent(0.25f, "Spit");
  c->AddState("idle", idle);
  c->AddState("spit", spit).SetTag("busy");
  c->AddTrigger("spit");
  c->AddTransition("idle", "spit").If("spit");
  c->AddTransition("spit", "idle").ExitTime(1);
  return c;
}

// Keeps one property at a fixed value for the whole clip, so the value seen on the object tells
// which clip, or what mix of clips, is playing.
AnimationClip Hold(const char* name, const char* property, float value, float length = 1, bool loop = true) {
  AnimationClip c(name, length, loop);
  c.SetCurve(property, AnimationCurve::Constant(0, length, value));
  return c;
}

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    object = GameObject::Create("Character");
    animator = object->AddComponent<Animator>();
    // With Manual mode the frames of the engine do not move the clip, so a test can count its
    // steps exactly.
    animator->updateMode = AnimatorUpdateMode::Manual;
  }
  void Steps(int n, float dt = DT) {
    for (int i = 0; i < n; ++i) animator->Advance(dt);
  }
  std::string State() const { return animator->GetCurrentStateInfo(0).name; }
  LogCapture quiet;  // the unbound sprite frames of the character would be reported on every test
  GameObject* object = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerStartsTheSpitOnceAndItsEventFiresOnceAtItsFrame) {
  animator->SetController(Character());
  std::vector<int> spitSteps;
  int step = 0;
  // The handler stores the number of the step being run, because the counter is raised before each
  // advance. That shows both how often and when the event came.
  animator->AddEventHandler("Spit", [&] { spitSteps.push_back(step); });
  EXPECT_EQ(State(), "idle");
  animator->SetTrigger("spit");
  // The trigger stays set until an advance takes the transition that uses it.
  EXPECT_TRUE(animator->GetBool("spit"));
  ++step;
  Steps(1);
  EXPECT_EQ(State(), "spit");
  EXPECT_FALSE(animator->GetBool("spit"));  // used up
  AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
  EXPECT_TRUE(info.IsName("spit"));
  // A state answers to its short name and to its path with the layer's name in front; the two
  // hashes below match these two forms.
  EXPECT_TRUE(info.IsName("Base Layer.spit"));
  EXPECT_FALSE(info.IsName("idle"));
  EXPECT_TRUE(info.IsTag("busy"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("spit"));
  EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.spit"));
  EXPECT_FALSE(info.loop);
  EXPECT_FLOAT_EQ(info.length, 0.5f);
  for (int i = 0; i < 40; ++i) {
    ++step;
    Steps(1);
    // The step that takes the transition leaves the spit at time 0, so after step 3 it is at 2/16
    // = 0.125 s, a quarter of its clip, and y is 0.25. By the same count the event at 0.25 s falls
    // on step 5.
    if (step == 3) {
      EXPECT_FLOAT_EQ(object->transform().localPosition().y, 0.25f);
    }
    if (step == 9) {
      EXPECT_EQ(State(), "idle");  // exit time 1: 8 steps of 1/16 s
    }
  }
  EXPECT_EQ(spitSteps, std::vector<int>{5});  // 0.25 s into the spit
  EXPECT_EQ(State(), "idle");
}

TEST_F(AnimatorTest, LoopingClipEventsFireOncePerLoop) {
  auto c = std::make_shared<AnimatorController>();
  AnimationClip idle("idle", 1, true);
  // Eight steps of 0.125 s make one loop, so the moment 0.5 is reached on steps 4, 12 and 20.
  idle.AddEvent(0.5f, "Blink");
  idle.AddEvent(0, "Loop");
  c->AddState("idle", idle);
  animator->SetController(c);
  std::vector<int> blinks;
  int loops = 0, step = 0;
  animator->AddEventHandler("Blink", [&] { blinks.push_back(step); });
  animator->AddEventHandler("Loop", [&](const AnimationEvent& e) {
    EXPECT_EQ(e.functionName, "Loop");
    ++loops;
  });
  for (; step < 26;) {  // 3.25 s in eighths
    ++step;
    animator->Advance(0.125f);
  }
  EXPECT_EQ(blinks, (std::vector<int>{4, 12, 20}));
  EXPECT_EQ(loops, 4);  // the entry and three wraps
  // The normalized time of a loop is not wrapped: its whole part counts the loops completed and
  // its fraction is the place within the current one.
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 3.25f);

  // One long step passes several loops and still fires each moment once.
  animator->Play("idle", 0.0f);
  blinks.clear();
  // Cleared after Play, yet the count still reaches 3 at times 0, 1 and 2: the event at time 0
  // fires in the advance that follows, not in Play itself.
  loops = 0;
  animator->Advance(2.5f);  // 0.5, 1.5 and 2.5 (the end of the step counts)
  EXPECT_EQ(blinks.size(), 3u);
  EXPECT_EQ(loops, 3);
}

TEST_F(AnimatorTest, BoolFloatAndIntConditions) {
  auto c = std::make_shared<AnimatorController>();
  for (const char* s : {"a", "b", "c", "d", "hurt"}) c->AddState(s, AnimationClip(s, 1, true));
  c->AddBool("go");
  c->AddFloat("speed", 0);
  c->AddInt("mode", 0);
  c->AddTrigger("hit");
  c->AddTransition("a", "b").If("go");
  c->AddTransition("b", "c").Greater("speed", 0.5f);
  // The conditions of one transition must all hold. Speed 0.05 alone therefore stays in c while go
  // is set, and clearing go then leads to d.
  c->AddTransition("c", "d").Less("speed", 0.1f).IfNot("go");
  c->AddTransition("d", "a").Equals("mode", 2);
  // Can be taken from whatever state is playing, except from hurt itself.
  c->AddAnyStateTransition("hurt").If("hit").CanTransitionToSelf(false);
  c->AddTransition("hurt", "a").ExitTime(1);
  animator->SetController(c);

  struct Step {
    const char* param;
    float value;
    const char* expected;
  };
  // The table is one continuous run, each row building on the parameters left by the rows before.
  // Speed 0.5 stays in b because Greater is strict, and mode 1 stays in d because Equals needs
  // exactly 2.
  const Step steps[] = {
      {"", 0, "a"},       {"go", 1, "b"},   {"speed", 0.5f, "b"}, {"speed", 0.6f, "c"}, {"speed", 0.05f, "c"},
      {"go", 0, "d"},     {"mode", 1, "d"}, {"mode", 2, "a"},     {"hit", 1, "hurt"},   {"hit", 1, "hurt"},
  };
  for (const Step& s : steps) {
    std::string p = s.param;
    if (p == "go") animator->SetBool(p, s.value != 0);
    else if (p == "speed") animator->SetFloat(p, s.value);
    else if (p == "mode") animator->SetInteger(p, static_cast<int>(s.value));
    else if (p == "hit") animator->SetTrigger(p);
    Steps(1);
    EXPECT_EQ(State(), s.expected) << p << " = " << s.value;
  }
  // The second hit waits, set, while already hurt (no transition to itself); it fires again once
  // the hurt state has left.
  EXPECT_TRUE(animator->GetBool("hit"));
  // Hurt has already played one step, so 15 more reach its end at 1 s and go to a. The 16th finds
  // the waiting trigger and enters hurt again, which uses it up.
  Steps(16);
  EXPECT_EQ(State(), "hurt");
  EXPECT_FALSE(animator->GetBool("hit"));
}

TEST_F(AnimatorTest, AnExitTimeBelowOneOnALoopWaitsForThatMomentOfALoop) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("loop", AnimationClip("loop", 1, true));
  c->AddState("next", AnimationClip("next", 1, true));
  c->AddBool("ok");
  c->AddTransition("loop", "next").ExitTime(0.5f).If("ok");
  animator->SetController(c);
  // If the exit time simply meant at least 0.5, the state would leave as soon as ok is set.
  // Instead it waits for the moment to be passed again, at 1.5 after 24 steps.
  Steps(11);  // 0.6875: past this loop's moment
  animator->SetBool("ok", true);
  Steps(12);  // to 1.4375
  EXPECT_EQ(State(), "loop");
  Steps(1);  // 1.5
  EXPECT_EQ(State(), "next");
}

TEST_F(AnimatorTest, CrossFadesBlendFloatsAndKeepTheSourceCurrentUntilTheEnd) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("left", Hold("left", AnimationProperty::POSITION_X, 0));
  c->AddState("right", Hold("right", AnimationProperty::POSITION_X, 10));
  c->AddState("free", AnimationClip("free", 1, true));
  c->AddTrigger("go");
  c->AddTrigger("free");
  c->AddTransition("left", "right").If("go").Duration(0.5f);
  c->AddTransition("right", "free").If("free");
  // Set before the controller takes over, so 3 is the value the animator has to restore at the
  // end.
  object->transform().SetLocalPosition({3, 0, 0});
  animator->SetController(c);
  Steps(1);
  EXPECT_EQ(object->transform().localPosition().x, 0);
  animator->SetTrigger("go");
  // This step takes the transition with the fade still at 0, so the fade's 0.5 s are the eight
  // steps after it.
  Steps(1);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(State(), "left");
  EXPECT_EQ(animator->GetNextStateInfo().name, "right");
  Steps(4);  // 0.25 of 0.5 s
  // Halfway through the fade both clips weigh the same: 0.5 * 0 + 0.5 * 10 = 5.
  EXPECT_FLOAT_EQ(object->transform().localPosition().x, 5);
  Steps(4);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(State(), "right");
  EXPECT_EQ(object->transform().localPosition().x, 10);
  // A state that does not animate x puts back the value from before the animation.
  animator->SetTrigger("free");
  Steps(1);
  EXPECT_EQ(State(), "free");
  EXPECT_EQ(object->transform().localPosition().x, 3);
}

TEST_F(AnimatorTest, SpriteFramesGoToTheRendererBinding) {
  animator->SetController(Character());
  std::vector<int> frames;
  animator->BindInt(AnimationProperty::SPRITE_FRAME, [&](int f) { frames.push_back(f); });
  // An advance of 0 still writes the current values, which delivers frame 0. Quarter-second steps
  // at 4 frames a second then show one new frame each, and the fourth wraps to 0.
  Steps(1, 0);
  for (int i = 0; i < 5; ++i) Steps(1, 0.25f);
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST_F(AnimatorTest, AnUnboundPropertyIsReportedOnce) {
  LogCapture capture;
  animator->SetController(Character());
  // Three steps would write the property three times, but the warning is not repeated.
  Steps(3);
  EXPECT_EQ(capture.Count(LogLevel::warning), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::warning, "Animated property has no binding: sprite"));
}

TEST_F(AnimatorTest, CurvesOnChildrenAndCustomFloats) {
  GameObject* arm = GameObject::Create("Arm", &object->transform());
  auto c = std::make_shared<AnimatorController>();
  AnimationClip wave("wave", 1, true);
  // The first argument picks the child whose property is driven; the parent's own rotation must
  // stay untouched.
  wave.SetCurve("Arm", AnimationProperty::ROTATION, AnimationCurve::Linear(0, 0, 1, 90));
  wave.SetCurve("", "glow", AnimationCurve::Linear(0, 1, 1, 0));
  c->AddState("wave", wave);
  animator->SetController(c);
  float glow = -1;
  animator->BindFloat("glow", [&](float v) { glow = v; });
  // Four steps are 0.25 s, a quarter of the clip: 90 * 0.25 = 22.5 degrees, and glow falls from 1
  // to 0.75.
  Steps(4);
  EXPECT_FLOAT_EQ(arm->transform().localRotation(), 22.5f);
  EXPECT_FLOAT_EQ(glow, 0.75f);
  EXPECT_EQ(object->transform().localRotation(), 0);
}

TEST_F(AnimatorTest, TimeBases) {
  // Eight frames of 1/16 s are 0.5 s. Normal halves that by the time scale to 0.25, UnscaledTime
  // keeps 0.5, Custom adds up its own 8 * 0.125 = 1, and Manual is never advanced here.
  struct Case {
    AnimatorUpdateMode mode;
    float expected;  // normalized time of a 1 s loop after 8 frames of 1/16 s at time scale 0.5
  };
  const Case cases[] = {{AnimatorUpdateMode::Normal, 0.25f},
                        {AnimatorUpdateMode::UnscaledTime, 0.5f},
                        {AnimatorUpdateMode::Custom, 1.0f},
                        {AnimatorUpdateMode::Manual, 0}};
  std::vector<Animator*> animators;
  // One controller serves all four animators; each keeps its own playing time, as their different
  // results show.
  auto c = std::make_shared<AnimatorController>();
  c->AddState("loop", AnimationClip("loop", 1, true));
  for (const Case& k : cases) {
    Animator* a = GameObject::Create("A")->AddComponent<Animator>();
    a->SetController(c);
    // No mode is set in this branch: giving the animator a delta provider is enough to make it run
    // on those deltas.
    if (k.mode == AnimatorUpdateMode::Custom) a->SetDeltaProvider([] { return 0.125f; });
    else a->updateMode = k.mode;
    animators.push_back(a);
  }
  Time::timeScale = 0.5f;
  RunFrames(8, DT);
  for (size_t i = 0; i < animators.size(); ++i)
    EXPECT_FLOAT_EQ(animators[i]->GetCurrentStateInfo().normalizedTime, cases[i].expected) << i;
  // Doubling the speed makes no difference at time scale 0, since it multiplies a delta of zero.
  animators[0]->speed = 2;
  Time::timeScale = 0;
  RunFrames(8, DT);
  EXPECT_FLOAT_EQ(animators[0]->GetCurrentStateInfo().normalizedTime, 0.25f);  // stopped with the game
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndKeepsTheTimeOfTheOneAlreadyPlaying) {
  LogCapture capture;
  animator->SetController(Character());
  animator->Play("spit", 0.5f);
  EXPECT_EQ(State(), "spit");
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f);
  // Without a time, Play leaves a state that is already playing where it is; restarting it needs
  // an explicit time, as in the next call.
  animator->Play("spit");
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f);
  animator->Play("spit", 0, 0.25f);
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.25f);
  animator->Play("idle");
  EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0);
  // An unknown state or parameter is reported and otherwise ignored, so idle goes on playing.
  animator->Play("jump");
  EXPECT_TRUE(capture.Contains(LogLevel::warning, "Animator state does not exist: jump"));
  animator->SetTrigger("jump");
  EXPECT_TRUE(capture.Contains(LogLevel::warning, "Animator parameter does not exist: jump"));
  EXPECT_EQ(State(), "idle");
}

TEST_F(AnimatorTest, DisablingResetsStateAndParametersUnlessKept) {
  auto c = Character();
  c->AddFloat("IdleBlend", 0.5f);
  animator->SetController(c);
  animator->Play("spit", 0.5f);
  animator->SetFloat("IdleBlend", 1);
  // By default a disabled animator forgets both: it comes back in its starting state, and
  // IdleBlend returns to the controller's 0.5.
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_EQ(State(), "idle");
  EXPECT_EQ(animator->GetFloat("IdleBlend"), 0.5f);

  // With this set, both survive, here when the whole object is switched off rather than just the
  // component.
  animator->keepStateOnDisable = true;
  animator->Play("spit", 0.5f);
  animator->SetFloat("IdleBlend", 1);
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(State(), "spit");
  EXPECT_EQ(animator->GetFloat("IdleBlend"), 1);
}

TEST_F(AnimatorTest, BlendStatesMixTheirClipsByAParameter) {
  auto c = std::make_shared<AnimatorController>();
  auto shooter = std::make_shared<AnimationClip>(Hold("shooter", AnimationProperty::SCALE_X, 1));
  auto receiver = std::make_shared<AnimationClip>(Hold("receiver", AnimationProperty::SCALE_X, 3));
  c->AddFloat("IdleBlend");
  // The clips are given with their thresholds out of order, and the blend must still find its
  // neighbours: 0.5 lies halfway, so the scale is (1 + 3) / 2 = 2. Values outside 0 to 1 use the
  // nearest clip alone.
  c->AddBlendState("idle", "IdleBlend", {{1, receiver}, {0, shooter}});
  animator->SetController(c);
  const std::pair<float, float> cases[] = {{0, 1}, {1, 3}, {0.5f, 2}, {-4, 1}, {9, 3}};
  for (auto [blend, scale] : cases) {
    animator->SetFloat("IdleBlend", blend);
    Steps(1);
    EXPECT_FLOAT_EQ(object->transform().localScale().x, scale) << blend;
  }
}

TEST_F(AnimatorTest, HandlersOfDestroyedOwnersAreSkippedAndMissingOnesReportedOnce) {
  LogCapture capture;
  auto c = std::make_shared<AnimatorController>();
  AnimationClip clip("tick", 0.25f, true);
  clip.AddEvent(0.125f, "Tick");
  clip.AddEvent(0.125f, "Nobody");
  c->AddState("tick", clip);
  animator->SetController(c);
  GameObject* listener = GameObject::Create("Listener");
  int owned = 0, free = 0;
  // The listener is passed as the owner, which ties the handler to its life; the handler below has
  // none and keeps firing.
  animator->AddEventHandler("Tick", [&] { ++owned; }, listener);
  animator->AddEventHandler("Tick", [&] { ++free; });
  // Four steps are one loop of 0.25 s, so each event is passed once.
  Steps(4);
  EXPECT_EQ(owned, 1);
  Destroy(listener);
  // Lets the destruction take effect before the clip goes on; the frame itself does not move the
  // clip, as the animator is in Manual mode.
  RunFrames(1);
  Steps(4);
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(free, 2);
  // Nobody was passed in both loops but warned about once.
  EXPECT_EQ(capture.Count(LogLevel::warning), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::warning, "Animation event has no receiver: Nobody"));
}

// The shooter's spit as the characters do it: wait while the spit still plays, then trigger it;
// the clip's event releases the bubble.
class Shooter : public Behaviour {
 public:
  Animator* animator = nullptr;
  int spits = 0;
  // Needs an Animator on the same object before this component is added. Passing this as the owner
  // stops the callback from reaching a destroyed component.
  void Awake() override {
    animator = GetComponent<Animator>();
    animator->AddEventHandler("Spit", [this] { ++spits; }, this);
  }
  // Looks at the state again each frame and sets the trigger once the spit is over, so a request
  // made during a spit gets a full spit of its own.
  Sequence SpitWhenDoneWithAnimation() {
    while (animator->GetCurrentStateInfo(0).IsName("spit")) co_await NextFrame{};
    animator->SetTrigger("spit");
  }
};

TEST_F(AnimatorTest, SpitsQueueBehindTheRunningSpitInGameFrames) {
  // The sequences wait in game frames, so the animator must run on game time too for the two to
  // keep step.
  animator->updateMode = AnimatorUpdateMode::Normal;
  animator->SetController(Character());
  Shooter* shooter = object->AddComponent<Shooter>();
  RunFrames(2, DT);
  shooter->StartSequence(shooter->SpitWhenDoneWithAnimation());
  RunFrames(2, DT);
  EXPECT_EQ(State(), "spit");
  shooter->StartSequence(shooter->SpitWhenDoneWithAnimation());  // waits for the first to end
  // 30 frames are 1.875 s, enough for the rest of the first spit and the whole 0.5 s of the
  // second.
  RunFrames(30, DT);
  EXPECT_EQ(shooter->spits, 2);
  EXPECT_EQ(State(), "idle");
  Time::timeScale = 0;
  shooter->StartSequence(shooter->SpitWhenDoneWithAnimation());
  RunFrames(30, DT);
  // Game time stopped: the transition is taken, but the spit does not move on.
  EXPECT_EQ(State(), "spit");
  EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0);
  EXPECT_EQ(shooter->spits, 2);
  Time::timeScale = 1;
  // Once time runs again, the spit that stood at 0 plays on and releases its bubble without a new
  // request.
  RunFrames(30, DT);
  EXPECT_EQ(shooter->spits, 3);
}

}  // namespace
