/*
 * Checks how the game slows, stops and resumes, and which things follow the slowed clock. Aim
 * starts and ends, deaths, respawns and pauses move the time manager between its regular, slow and
 * stop modes, and each mode sets the engine's time scale and physics step together. Code that
 * wants a different pace asks for a delta by response: regular follows the world, none keeps real
 * speed, and reverse is slowed exactly when the world is not. The later tests follow those
 * responses into surface sliding, animation and the slow motion overlay.
 */
#include "bubble/ShotTimeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "bubble/AnimationTime.h"
#include "bubble/Bubble.h"
#include "bubble/ShotEffects.h"
#include "bubble/ShotManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "support/EngineTest.h"
#include "support/PlayHarness.h"

using engine::Time;
using engine::Vector2;
using Mode = ShotTimeManager::TimeScale;

namespace {

// Physics step at normal speed, in seconds. Slow motion multiplies it by the slow time scale.
constexpr float NORMAL_STEP = 0.02f;

// Reads the three clocks in every frame and every physics step.
class ClockProbe : public engine::Behaviour {
 public:
  // Indexed by the numeric value of TimeScaleResponse: regular, none, reverse.
  float frame[3] = {}, step[3] = {};
  int steps = 0;
  void Update() override { Read(frame); }
  void FixedUpdate() override {
    ++steps;
    Read(step);
  }

 private:
  // Called from both callbacks because the same request has two answers: at normal speed the
  // regular delta is 1/60 during a frame and 0.02 during a physics step.
  static void Read(float (&out)[3]) {
    for (int r = 0; r < 3; ++r) out[r] = ShotTimeManager::instance->GetDeltaTime(static_cast<TimeScaleResponse>(r));
  }
};

}  // namespace

class SlowMotion : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Settles the aiming habit before a harness enables its shot manager, which reads the key at
    // that moment. Otherwise the first drag of a test would decide it.
    engine::StoredSettings::SetInt(ShotManager::INVERT_KEY, 0);
  }
  static std::vector<std::string> Room() {
    return {
        "#..........#",
        "#..........#",
        "#....@.....#",
        "#..........#",
        "#..........#",
        "############",
    };
  }
  // Starts an aim on the touch surface (a press somewhere on the screen).
  static void PressToAim(PlayHarness& h) {
    h.PointerDown({200, 300});
    h.Frame();
  }
  // Lets go where the finger went down, so the aim ends as a tap and launches nothing. The tests
  // see only the effect of the aim ending.
  static void Release(PlayHarness& h) {
    h.PointerUp({200, 300});
    h.Frame();
  }
  // Read from the manager and not written out, so the tests keep working when the slow scale is
  // tuned.
  static float Slow(PlayHarness& h) { return h.shotTimeManager()->slowTimeScale; }
};

TEST_F(SlowMotion, TheThreeClocksInEveryModeFrameAndStep) {
  PlayHarness h(Room());
  h.Spawn();
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<ClockProbe>();
  ShotTimeManager& stm = *h.shotTimeManager();
  const float s = stm.slowTimeScale;
  const float f = 1.0f / 60.0f;
  struct Case {
    Mode mode;
    float frame[3];  // regular, none, reverse
    float step[3];
  } cases[] = {
      {Mode::regular, {f, f, s * f}, {NORMAL_STEP, NORMAL_STEP, s * NORMAL_STEP}},
      // The slowed step is the same stretch of real time as a normal one.
      {Mode::slow, {s * f, f, f}, {s * NORMAL_STEP, NORMAL_STEP, NORMAL_STEP}},
      {Mode::stop, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Goes through regular first, since entering slow motion scales whatever step is current and
    // each case needs to begin from the normal one.
    stm.SetTimeScale(Mode::regular);
    stm.SetTimeScale(c.mode);
    probe->steps = 0;
    // No physics step runs while time is stopped, so the values of the previous case would
    // otherwise be left standing. The frame values need no reset, as Update still runs and
    // overwrites them.
    for (float& v : probe->step) v = 0;
    // Twelve frames are 0.2 seconds, or about ten physics steps. Slow motion gives the same
    // number, because the step shrinks along with the time scale.
    h.Frames(12);
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(probe->frame[r], c.frame[r], 1e-5f) << "frame, response " << r;
      EXPECT_NEAR(probe->step[r], c.step[r], 1e-5f) << "step, response " << r;
    }
    if (c.mode == Mode::stop) EXPECT_EQ(probe->steps, 0);  // no physics while stopped
    else EXPECT_GT(probe->steps, 0);
  }
  // An unknown response quietly yields no time, while an unknown mode in the next line throws.
  EXPECT_EQ(stm.GetDeltaTime(static_cast<TimeScaleResponse>(7)), 0);
  EXPECT_THROW(stm.SetTimeScale(static_cast<Mode>(5)), std::out_of_range);
}

TEST_F(SlowMotion, AimingSlowsTheWorldAndReleasingRestoresIt) {
  PlayHarness h(Room());
  h.Spawn();
  h.Frame();
  h.ClearRecords();
  PressToAim(h);
  EXPECT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::slow);
  EXPECT_FLOAT_EQ(Time::timeScale, Slow(h));
  // Scaling the step together with the time keeps the number of physics steps per real second, so
  // slowed movement stays smooth.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, NORMAL_STEP * Slow(h));
  EXPECT_FLOAT_EQ(h.shotTimeManager()->currentReverseTimeScale, 1);
  EXPECT_EQ(h.audio.CountEvent("lvl_slomo_start"), 1u);
  EXPECT_EQ(h.CountEvent("OnEnterSlomo"), 1);
  Release(h);
  EXPECT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::regular);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, NORMAL_STEP);
  // The reverse scale swaps roles with the time scale: 1 in slow motion, the slow scale in normal
  // play.
  EXPECT_FLOAT_EQ(h.shotTimeManager()->currentReverseTimeScale, Slow(h));
  EXPECT_EQ(h.audio.CountEvent("lvl_slomo_stop"), 1u);
}

TEST_F(SlowMotion, PausingDuringSlowMotionLeavesTheGameAtNormalSpeed) {
  PlayHarness h(Room());
  h.Spawn();
  h.Frame();
  PressToAim(h);
  ASSERT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::slow);
  h.shotTimeManager()->StartStopTime(true);
  EXPECT_FLOAT_EQ(Time::timeScale, 0);
  // Aim ends and starts are ignored while stopped.
  Release(h);
  EXPECT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::stop);
  PressToAim(h);
  EXPECT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::stop);
  Release(h);
  // Resuming always enters regular mode. The slow motion that the pause interrupted is not brought
  // back, since its aim ended meanwhile and that end was ignored.
  h.shotTimeManager()->StartStopTime(false);
  EXPECT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::regular);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, NORMAL_STEP);
  // Runs on for a few frames to show that nothing left over from the aim slows the game again.
  h.Frames(10);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

TEST_F(SlowMotion, ADeathReturnsToNormalSpeedUntilTheRespawnThenSlowsAgain) {
  PlayHarness h(Room());
  h.Spawn();
  h.Frame();
  PressToAim(h);
  ASSERT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::slow);
  h.bubble().Kill();
  ASSERT_GT(h.RunUntil([&] { return h.CountEvent("OnDie") > 0; }, 5), 0);
  EXPECT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::regular);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  // The finger is still down, so the manager remembers that an aim is waiting and watches for the
  // moment when it may slow down again.
  EXPECT_TRUE(h.shotTimeManager()->lookForJumps());
  // Hidden: normal speed, even with the jumps back.
  h.Frames(30);
  EXPECT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::regular);
  h.ClearRecords();
  h.Spawn();
  h.Frame();
  // In play again: slow before any new aim.
  EXPECT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::slow);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, NORMAL_STEP * Slow(h));
  EXPECT_EQ(h.audio.CountEvent("lvl_slomo_start"), 1u);
  // The wait is over once slow motion has begun.
  EXPECT_FALSE(h.shotTimeManager()->lookForJumps());
  // The aim end brings normal speed back.
  Release(h);
  EXPECT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::regular);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, NORMAL_STEP);
}

TEST_F(SlowMotion, SlowingAgainWhileSlowShrinksTheStepOnceMoreAndRegularRestoresIt) {
  PlayHarness h(Room());
  h.Spawn();
  h.Frame();
  ShotTimeManager& stm = *h.shotTimeManager();
  stm.SetTimeScale(Mode::slow);
  // What an aim start does while already slow.
  stm.CheckForSlomo();
  // The time scale is set outright, but the step is multiplied from its current value. With a slow
  // scale of 0.1 it would go from 0.02 to 0.002 and then to 0.0002.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, NORMAL_STEP * Slow(h) * Slow(h));
  EXPECT_FLOAT_EQ(Time::timeScale, Slow(h));
  // Ending the aim puts the normal step back directly instead of undoing one multiplication, so it
  // comes out right however often the step was shrunk.
  stm.HandleEndDrag();
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, NORMAL_STEP);
}

TEST_F(SlowMotion, AnAimWithoutJumpsRunsAtNormalSpeedUntilAJumpComesBack) {
  PlayHarness h(Room());
  h.Spawn();
  h.Frame();
  h.bubble().Jump({0, -2});  // on its way to the floor
  // Emptied only after the jump, so the bubble is in flight with nothing left when the aim starts.
  h.shotManager()->normalJumps = 0;
  PressToAim(h);
  EXPECT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::regular);
  EXPECT_TRUE(h.shotTimeManager()->lookForJumps());
  // Sticking to the floor refills the budget: slow motion starts during the same aim.
  ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 120), 0);
  // One more frame gives the manager the chance to notice the refilled budget.
  h.Frame();
  EXPECT_EQ(h.shotTimeManager()->timeScaleMode(), Mode::slow);
}

TEST_F(SlowMotion, ASurfaceTravellerOnUnscaledTimeKeepsItsSpeedWhileTheWorldIsSlow) {
  struct Case {
    TimeScaleResponse response;
    bool slowsDown;
  } cases[] = {{TimeScaleResponse::regular, true}, {TimeScaleResponse::none, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.response));
    engine::Engine::Reset();
    PlayHarness h({
        "#.........",
        "#.........",
        "#.........",
        "#.........",
        "#.........",
        "#.........",
        "#.........",
        "##########",
    });
    h.bubble().timeScaleResponse = c.response;
    // Negative is downwards: half a unit per second.
    h.bubble().slideSpeed = -0.5f;
    h.Spawn({1.8f, 6.5f});
    h.bubble().Jump({-3, 0});
    ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 60), 0);
    h.Frames(60);  // settle to the slide speed
    float y0 = h.bubble().position().y;
    h.Frames(60);
    // Sixty frames are one real second, so the distance covered equals the speed.
    float normal = y0 - h.bubble().position().y;
    h.shotTimeManager()->SetTimeScale(Mode::slow);
    float y1 = h.bubble().position().y;
    h.Frames(60);
    float slowed = y1 - h.bubble().position().y;
    EXPECT_NEAR(normal, 0.5f, 0.02f);
    // The frames are counted in real time. A slider on the regular clock therefore covers only the
    // slowed share of 0.5, while one on the none clock still covers all of it.
    EXPECT_NEAR(slowed, c.slowsDown ? 0.5f * Slow(h) : 0.5f, 0.02f);
  }
}

TEST_F(SlowMotion, AnUnscaledSliderStillTurnsTheCornerWhileTheWorldIsSlow) {
  // Sliding at full speed while the world's steps are short: the corner probe must reach as far
  // as the slide goes in a step, or the bubble runs into the floor instead of turning onto it.
  for (float speed : {-0.6f, -1.5f, -3.0f}) {
    SCOPED_TRACE(speed);
    engine::Engine::Reset();
    PlayHarness h({
        "#.........",
        "#.........",
        "#.........",
        "#.........",
        "##########",
    });
    h.bubble().timeScaleResponse = TimeScaleResponse::none;
    h.bubble().slideSpeed = speed;
    h.Spawn({1.8f, 3.2f});
    h.bubble().Jump({-3, 0});
    ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 60), 0);
    h.shotTimeManager()->SetTimeScale(Mode::slow);
    // Forgets the landing on the wall, so that a wall hit counted below could only come from
    // running into the floor.
    h.ClearRecords();
    // The bubble has turned the corner once its surface normal points up instead of sideways.
    ASSERT_GT(h.RunUntil([&] { return h.bubble().attachNormal().y > 0.5f; }, 600), 0);
    EXPECT_EQ(h.CountEvent("OnCorner"), 1);
    EXPECT_EQ(h.CountEvent("OnHitWall"), 0);
    EXPECT_GE(h.bubble().position().y, 1 + 0.3f + 0.03f);  // never pressed into the floor
  }
}

TEST_F(SlowMotion, AnAnimationFollowsItsChosenClock) {
  PlayHarness h(Room());
  h.Spawn();
  auto controller = std::make_shared<engine::AnimatorController>();
  // The clip lasts 100 seconds, far longer than the test plays it, so it never reaches its end,
  // and normalizedTime * 100 reads directly as seconds.
  controller->AddState("long", engine::AnimationClip("long", 100, false));
  const float s = Slow(h);
  struct Case {
    TimeScaleResponse response;
    float perSecondSlow;  // animation seconds per real second while the world is slow
  } cases[] = {{TimeScaleResponse::regular, s}, {TimeScaleResponse::none, 1}, {TimeScaleResponse::reverse, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.response));
    // Created inactive, so the clock is already chosen when the components start up.
    auto* go = engine::GameObject::Create("Animated", nullptr, false);
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(controller);
    go->AddComponent<AnimationTime>()->animationTimeScale = c.response;
    go->SetActive(true);
    auto played = [&] { return animator->GetCurrentStateInfo().normalizedTime * 100; };
    h.shotTimeManager()->SetTimeScale(Mode::slow);
    h.Frames(2);
    float t0 = played();
    h.Frames(60);
    // Sixty frames are one real second, so the difference is the playing speed itself.
    EXPECT_NEAR(played() - t0, c.perSecondSlow, 0.02f);
    // Stopped time stops every clock.
    h.shotTimeManager()->StartStopTime(true);
    float t1 = played();
    h.Frames(30);
    EXPECT_FLOAT_EQ(played(), t1);
    // Returns to regular mode, which lets the next case enter slow motion from the normal step.
    h.shotTimeManager()->StartStopTime(false);
    engine::Destroy(go);
    h.Frame();
  }
}

TEST_F(SlowMotion, TheOverlayFadesInDuringSlowMotionAndBackOut) {
  PlayHarness h(Room());
  h.Spawn();
  auto* overlay = engine::GameObject::Create("Slow Motion Overlay");
  auto* group = overlay->AddComponent<engine::ui::CanvasGroup>();
  group->alpha = 0;
  auto* effects = overlay->AddComponent<ShotEffects>();
  effects->canvasGroup = group;
  h.Frames(60);
  // In normal play the overlay does not rest at zero but at the slow scale, and in slow motion at
  // 1. These are the values of the reverse time scale.
  EXPECT_NEAR(group->alpha, Slow(h), 0.01f);
  h.shotTimeManager()->SetTimeScale(Mode::slow);
  h.Frame();
  // After a single frame the alpha lies between the two resting values, which shows a fade and not
  // a jump.
  EXPECT_GT(group->alpha, Slow(h));
  EXPECT_LT(group->alpha, 1);
  h.Frames(60);
  EXPECT_NEAR(group->alpha, 1, 0.01f);
  h.shotTimeManager()->SetTimeScale(Mode::regular);
  h.Frames(60);
  EXPECT_NEAR(group->alpha, Slow(h), 0.01f);
}
