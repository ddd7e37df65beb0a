/*
 * Drives the shot manager through simulated touches and stick input in a small built room, and
 * checks what comes out: aim direction, launches, refusal sounds, swipe events and the jump
 * budget. A test usually builds a room, spawns the bubble, adjusts public settings on the manager
 * and then aims; passing false as the last aiming argument keeps the finger down, so the aim can
 * be read before the test lets go itself. Settings that a spawn would overwrite, such as the jumps
 * left, have to be set after it. Loops that build a room per case drop the harness and then reset
 * the engine, so that no case inherits from the one before.
 */
#include "bubble/ShotManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bubble/AimTestSupport.h"
#include "bubble/TouchInputHandler.h"
#include "engine/core/Time.h"
#include "engine/input/Controller.h"
#include "engine/render/LineRenderer.h"
#include "platform/FeaturesManager.h"

using engine::Vector2;

namespace {

Vector2 Dir(float degrees) { return Vector2::Rotate({1, 0}, degrees); }

// Compares x and y separately, so eps bounds each component and not the distance between the two
// points.
void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

class ShotManagerTest : public AimTest {};

// --- first use --------------------------------------------------------------------------------

TEST_F(ShotManagerTest, TheVeryFirstDragDecidesTheAimingHabitForGood) {
  // Only a drag that goes both left and down picks the inverted habit. The last two cases pin the
  // border: with one component at zero, (-40, 0) and (0, -40) still give 0.
  struct Case {
    Vector2 drag;
    int invert;
  };
  const Case cases[] = {{{-40, -40}, 1}, {{40, -40}, 0}, {{-40, 40}, 0}, {{40, 40}, 0}, {{-40, 0}, 0}, {{0, -40}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
    Build(OpenRoom());
    h->Spawn();
    // -1 means undecided. It is set after the spawn so that it replaces whatever the manager
    // already holds, and the drag below really is the first one.
    shot->invert = -1;
    AimBy(c.drag, 4, false);
    EXPECT_EQ(shot->invert, c.invert);
    // The default of -1 makes a missing key fail the check even when the expected habit is 0.
    EXPECT_EQ(engine::StoredSettings::GetInt(ShotManager::INVERT_KEY, -1), c.invert);
    // An inverted aim points against the drag, as with a slingshot: dragging (-40, -40) aims at
    // about (0.71, 0.71).
    Vector2 expected = c.invert == 1 ? -c.drag.normalized() : c.drag.normalized();
    ExpectNear(shot->currentDirectionNormalized(), expected);
    h->PointerUp(START + c.drag);
    h->Frame();

    // A later drag the other way changes nothing.
    h->Frames(30);
    // For the inverted case this drag is (40, 40), which on a first aim would have chosen 0. The
    // habit must stay 1, so the aim is now about (-0.71, -0.71).
    AimBy(-c.drag, 4, false);
    EXPECT_EQ(shot->invert, c.invert);
    ExpectNear(shot->currentDirectionNormalized(), c.invert == 1 ? c.drag.normalized() : -c.drag.normalized());
    h->PointerUp(START - c.drag);
    h->Frame();
    h.reset();
    engine::Engine::Reset();
  }
}

TEST_F(ShotManagerTest, ATapDecidesNothingAndTheStoredHabitIsReadWhenEnabled) {
  Build(OpenRoom());
  h->Spawn();
  shot->invert = -1;
  // The finger is held and released on one point, so there is no direction to decide from, and
  // neither the field nor the stored key may change.
  Aim(START, {START, START});
  EXPECT_EQ(shot->invert, -1);
  EXPECT_FALSE(engine::StoredSettings::HasKey(ShotManager::INVERT_KEY));

  engine::StoredSettings::SetInt(ShotManager::INVERT_KEY, 1);
  // Writing the key does not reach a manager that is already running. Switching it off and on
  // makes it read the setting again.
  shot->SetEnabled(false);
  shot->SetEnabled(true);
  EXPECT_EQ(shot->invert, 1);
}

// --- drag limit -------------------------------------------------------------------------------

TEST_F(ShotManagerTest, ALongDragPullsTheStartPointAlongWithoutTurningTheAim) {
  for (int invert : {0, 1}) {
    SCOPED_TRACE(invert);
    Build(OpenRoom());
    h->Spawn();
    shot->invert = invert;
    // The limit is kept in inches and divided by the size of a pixel, so the longest drag is the
    // same physical length on any screen density.
    const float limit = shot->maxDistance / shot->inchesPerPixel();  // 150 px at 300 dpi
    ASSERT_NEAR(limit, 150, 1e-3);
    // Twice the limit: of the 300 pixels, 150 remain as the drag and the start point follows the
    // finger by the other 150.
    const Vector2 finger = START + Vector2{300, 0};
    Aim(START, {START + Vector2{100, 0}, finger}, false);
    ExpectNear(shot->inputStartPosition, finger - Vector2{limit, 0});
    ExpectNear(shot->currentDirectionNormalized(), invert == 1 ? Vector2{-1, 0} : Vector2{1, 0});
    // The finger coming back moves the aim at once, from the dragged-along start point.
    h->PointerMove(finger - Vector2{limit, 60});
    h->Frame();
    // The start point now lies at finger - (150, 0), so the drag is (0, -60): down for a plain
    // aim, up for an inverted one, and 60 pixels long. Measured from the original start it would
    // still point mostly to the right.
    ExpectNear(shot->currentDirectionNormalized(), invert == 1 ? Vector2{0, 1} : Vector2{0, -1});
    EXPECT_NEAR(shot->currentMagnitude(), 60, 1e-3);
    h.reset();
    engine::Engine::Reset();
  }
}

TEST_F(ShotManagerTest, ADragWithinTheLimitKeepsItsStartPoint) {
  Build(OpenRoom());
  h->Spawn();
  AimBy({100, 50}, 4, false);
  ExpectNear(shot->inputStartPosition, START);
  // The drag is about 112 pixels long, below the limit of 150, so its full length counts.
  EXPECT_NEAR(shot->currentMagnitude(), Vector2(100, 50).magnitude(), 1e-3);
}

// --- the flick --------------------------------------------------------------------------------

TEST_F(ShotManagerTest, AReleaseUsesTheDirectionOfAnEarlierHeldFrame) {
  // The manager keeps the directions of the last ignoreRenderFrames held frames and launches along
  // the oldest of them, so a twitch of the finger on letting go does not turn the shot. With 3 it
  // holds 80, 90 and 100 and fires at 80; with 5 it reaches back to 60; with 1 or 0 the newest
  // direction, 100, is used.
  struct Case {
    int ignoreRenderFrames;
    float launchAngle;
  };
  // Held frames aim at 60, 70, 80, 90 and 100 degrees.
  const Case cases[] = {{3, 80}, {0, 100}, {1, 100}, {5, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ignoreRenderFrames);
    Build(OpenRoom());
    h->Spawn();
    shot->ignoreRenderFrames = c.ignoreRenderFrames;
    std::vector<Vector2> held;
    for (float a : {60.0f, 70.0f, 80.0f, 90.0f, 100.0f}) held.push_back(START + Dir(a) * 100);
    Aim(START, held, false);
    EXPECT_EQ(static_cast<int>(shot->renderedDirections().size()), std::min(c.ignoreRenderFrames, 5));
    // The finger lifts exactly where it was last held, so a launch angle other than 100 can only
    // come from the remembered directions.
    h->PointerUp(held.back());
    h->Frame();
    ASSERT_EQ(h->CountEvent("OnStartShot"), 1);
    // Pointer positions are whole pixels, so directions are within a few hundredths.
    ExpectNear(LastLaunchImpulse() / shot->magnitude, Dir(c.launchAngle), 0.01f);
    // The release empties the list, or the next aim could launch along directions from this one.
    EXPECT_TRUE(shot->renderedDirections().empty());
    h.reset();
    engine::Engine::Reset();
  }
}

// --- releases that launch nothing -------------------------------------------------------------

TEST_F(ShotManagerTest, AnIllegalReleaseComplainsAndKeepsTheJump) {
  Build(WallRoom());
  StickToLeftWall();
  const int jumps = shot->normalJumps;
  AimBy({-80, 0});  // into the wall the bubble sits on
  EXPECT_EQ(h->audio.CountEvent("i_drag_error"), 1u);
  EXPECT_EQ(shot->normalJumps, jumps);
  // A refused release raises the cancel event and the end event as well, so code that only waits
  // for a swipe to end also hears about it.
  EXPECT_EQ(h->CountEvent("OnCancelSwipe"), 1);
  EXPECT_EQ(h->CountEvent("OnStartShot"), 0);
  EXPECT_EQ(h->CountEvent("OnEndSwipe"), 1);
  EXPECT_TRUE(h->bubble().isAttached());
  EXPECT_FALSE(shot->isShooting);

  // The same gesture away from the wall launches.
  h->Frames(30);
  AimBy({80, 80});
  EXPECT_EQ(h->CountEvent("OnStartShot"), 1);
  EXPECT_EQ(shot->normalJumps, jumps - 1);
  // The count runs over the whole test, so a total of one means the second gesture added no
  // complaint.
  EXPECT_EQ(h->audio.CountEvent("i_drag_error"), 1u);
}

TEST_F(ShotManagerTest, AReleaseWithNoJumpLeftComplains) {
  Build(OpenRoom());
  h->Spawn();
  // Has to follow the spawn, because spawning fills the budget again.
  shot->normalJumps = 0;
  AimBy({60, 80});
  EXPECT_EQ(h->audio.CountEvent("i_drag_error"), 1u);
  EXPECT_EQ(h->CountEvent("OnStartShot"), 0);
  EXPECT_EQ(h->CountEvent("OnCancelSwipe"), 1);
  EXPECT_EQ(shot->normalJumps, 0);
}

TEST_F(ShotManagerTest, ATapPreviewsNothingAndComplains) {
  Build(OpenRoom());
  h->Spawn();
  h->PointerDown(START);
  h->Frame();
  // The press alone starts the aim. Whether it is a valid shot is judged only on release, which is
  // why the begin sound plays even for a tap.
  EXPECT_TRUE(shot->isShooting);
  h->Frame();
  EXPECT_EQ(trajectory->pointCount(), 0);
  h->PointerUp(START);
  h->Frame();
  EXPECT_EQ(h->audio.CountEvent("i_drag_begin"), 1u);
  EXPECT_EQ(h->audio.CountEvent("i_drag_error"), 1u);
  EXPECT_EQ(h->CountEvent("OnStartShot"), 0);
  EXPECT_EQ(h->CountEvent("OnCancelSwipe"), 1);
}

TEST_F(ShotManagerTest, TooShortADragIsNoShotAndTooSoonAfterALaunchNeither) {
  Build(OpenRoom());
  // Set before the spawn, whose refill then hands out two jumps. The second one is needed further
  // down, where a refusal must come from the cooldown and not from an empty budget.
  shot->totalNormalJumps = 2;
  h->Spawn();
  // Shorter than minimumShot of the full-precision drag.
  const float shortest = trajectory->minimumShot * shot->precisionFactor * 540;
  // The factor 0.6 on both axes gives a length of about 0.85 times the shortest one, just too
  // short.
  AimBy(Vector2{0.6f, 0.6f} * shortest);
  EXPECT_EQ(h->audio.CountEvent("i_drag_error"), 1u);
  EXPECT_EQ(h->CountEvent("OnStartShot"), 0);

  h->Frames(30);
  AimBy({60, 80});
  ASSERT_EQ(h->CountEvent("OnStartShot"), 1);
  ASSERT_GT(shot->normalJumps, 0) << "a second jump is left in the air";

  // A new aim right after the release: nothing is shown, and letting go launches nothing.
  h->ClearRecords();
  AimBy({60, 80}, 3);
  // Guards the test itself: if the aim took longer than this, the cooldown might be over and the
  // checks below would prove nothing about it.
  ASSERT_LT(shot->timeSinceLastRelease(), 0.35f + 0.2f);
  EXPECT_EQ(h->CountEvent("OnStartShot"), 0);
  EXPECT_EQ(h->audio.CountEvent("i_drag_error"), 1u);

  // Once the cooldown has passed the preview shows again and the shot goes.
  h->Frames(40);
  h->ClearRecords();
  // The finger stays down here, since the preview has to be read before the release.
  AimBy({60, 80}, 6, false);
  EXPECT_GT(trajectory->pointCount(), 1);
  h->PointerUp(START + Vector2{60, 80});
  h->Frame();
  EXPECT_EQ(h->CountEvent("OnStartShot"), 1);
}

// --- controller -------------------------------------------------------------------------------

class ShotManagerControllerTest : public ShotManagerTest {
 protected:
  // Axes as the game reads them ("Y" up); the pad reports y down, as SDL does.
  void Stick(Vector2 axes) { h->Stick(Vector2{axes.x, -axes.y}); }
  // Adds the features object to the room that was just built. A test that changes the permission
  // later does so through FeaturesManager::instance() and does not call this a second time.
  void EnableController(bool allow) {
    auto* go = engine::GameObject::Create("Features");
    go->AddComponent<FeaturesManager>()->allowControllerInput = allow;
  }
};

TEST_F(ShotManagerControllerTest, LettingTheStickSpringBackCancelsSilently) {
  Build(OpenRoom());
  EnableController(true);
  h->Spawn();
  Stick({0.6f, 0.6f});
  h->Frames(5);
  EXPECT_TRUE(shot->controllerMode);
  EXPECT_TRUE(shot->isShooting);
  EXPECT_GT(trajectory->pointCount(), 1);
  // Centring the stick without pressing A counts as giving up the aim. Unlike a refused touch
  // release it cancels without the error sound.
  Stick({0, 0});
  h->Frame();
  EXPECT_FALSE(shot->isShooting);
  EXPECT_EQ(h->CountEvent("OnStartShot"), 0);
  EXPECT_EQ(h->CountEvent("OnCancelSwipe"), 1);
  EXPECT_EQ(h->audio.CountEvent("i_drag_error"), 0u);
  EXPECT_EQ(trajectory->pointCount(), 0);
}

TEST_F(ShotManagerControllerTest, PressingAFiresAlongTheStick) {
  Build(OpenRoom());
  EnableController(true);
  h->Spawn();
  const int jumps = shot->normalJumps;
  Stick({0.3f, 0.7f});
  h->Frames(5);
  h->PadButton(engine::GamepadButton::a, true);
  h->Frame();
  ASSERT_EQ(h->CountEvent("OnStartShot"), 1);
  // The stick is pushed only about 0.76 of the way, yet the launch has full strength: the stick
  // gives the direction, here about (0.39, 0.92), and not the power.
  ExpectNear(LastLaunchImpulse(), Vector2(0.3f, 0.7f).normalized() * shot->magnitude);
  EXPECT_EQ(shot->normalJumps, jumps - 1);
  // Holding A keeps the stick from starting another aim.
  h->Frames(40);
  EXPECT_FALSE(shot->isShooting);
  h->PadButton(engine::GamepadButton::a, false);
  Stick({0, 0});
  h->Frame();
}

TEST_F(ShotManagerControllerTest, TheStickIsIgnoredUnlessControllersAreAllowedAndATouchTakesOver) {
  Build(OpenRoom());
  EnableController(false);
  h->Spawn();
  Stick({0.6f, 0.6f});
  h->Frames(3);
  EXPECT_FALSE(shot->controllerMode);
  EXPECT_FALSE(shot->isShooting);
  Stick({0, 0});
  h->Frame();

  // Changed while the manager is running, so the permission has to be looked up during play and
  // not just once at the start.
  FeaturesManager::instance()->allowControllerInput = true;
  Stick({0.1f, 0.1f});  // inside the dead zone
  h->Frame();
  EXPECT_FALSE(shot->controllerMode);
  Stick({0.6f, 0.0f});
  h->Frame();
  EXPECT_TRUE(shot->controllerMode);
  // Centred before the touch, so the finger starts a fresh aim and does not interrupt one made
  // with the stick.
  Stick({0, 0});
  h->Frame();
  h->PointerDown(START);
  h->Frame();
  EXPECT_FALSE(shot->controllerMode);
  EXPECT_TRUE(shot->isShooting);
}

// --- jump budget ------------------------------------------------------------------------------

TEST_F(ShotManagerTest, TheBudgetRefillsWhenTheBubbleTakesHoldOfSomething) {
  Build(OpenRoom());
  h->Spawn();
  struct Case {
    const char* name;
    void (*raise)();
  };
  // The events are raised directly, so each source of a refill is tested without flying the bubble
  // there. The lambdas capture nothing, which lets them convert to the plain function pointer in
  // Case.
  const Case cases[] = {
      {"spawn", [] { Bubble::OnSpawn.Raise(); }},
      {"bounce", [] { Bubble::OnBounce.Raise(BubbleAxis{0, 1}); }},
      {"wall", [] { Bubble::OnHitWall.Raise(); }},
      {"sticky special", [] { Bubble::OnStickSpecial.Raise(); }},
  };
  int regained = 0;
  engine::Subscription counter(ShotManager::OnRegainShots, [&] { ++regained; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shot->normalJumps = 0;
    regained = 0;
    c.raise();
    EXPECT_EQ(shot->normalJumps, shot->totalNormalJumps);
    // The refill is announced once per change from not full to full, so listeners are not told
    // again when the bubble touches something with all its jumps in hand.
    EXPECT_EQ(regained, 1);
    c.raise();  // already full: no news
    EXPECT_EQ(regained, 1);
  }
  // Disabled, the shot manager no longer listens.
  shot->SetEnabled(false);
  shot->normalJumps = 0;
  Bubble::OnHitWall.Raise();
  EXPECT_EQ(shot->normalJumps, 0);
}

TEST_F(ShotManagerTest, EveryLaunchSpendsAJumpAndLandingGivesThemBack) {
  Build(WallRoom());
  StickToLeftWall();
  const int total = shot->totalNormalJumps;
  ASSERT_EQ(shot->normalJumps, total);
  int used = 0;
  engine::Subscription counter(ShotManager::OnUseAllShots, [&] { ++used; });
  AimBy({40, 100});
  EXPECT_EQ(used, 1);
  EXPECT_EQ(shot->normalJumps, total - 1);
  // The flight ends on a wall or the floor: the budget is full again.
  int frames = h->RunUntil([&] { return h->bubble().isAttached(); }, 600);
  // Stops the test if the flight has not ended within 600 frames.
  ASSERT_GT(frames, 0);
  EXPECT_EQ(shot->normalJumps, total);
  EXPECT_EQ(h->CountEvent("OnRegainShots"), 1);
}

// --- bookkeeping ------------------------------------------------------------------------------

TEST_F(ShotManagerTest, CountsAimsFromTheTopOfTheScreenAndHastyOnes) {
  Build(OpenRoom());
  h->Spawn();
  shot->normalJumps = 0;  // nothing launches; only the counting matters
  // At 60 frames a second this is 15 frames. The three-frame aims below last about 0.05 seconds
  // and count as hasty; the 30-frame one lasts 0.5 and does not.
  shot->minShotTime = 0.25f;
  const Vector2 top{270, 800};
  for (int i = 1; i <= 3; ++i) {
    Aim(top, {top + Vector2{30, 30}});  // three frames: hasty
    EXPECT_EQ(shot->topSwipeCount, i);
    EXPECT_EQ(shot->speedSwipeCount, i);
  }
  std::vector<Vector2> slow(30, START + Vector2{30, 30});
  Aim(START, slow);
  // Both counters track unbroken runs: a single calm aim from the usual start point clears them.
  EXPECT_EQ(shot->topSwipeCount, 0);
  EXPECT_EQ(shot->speedSwipeCount, 0);
}

TEST_F(ShotManagerTest, DragSpeedDrivesTheDragSoundFromRestAtTheStart) {
  Build(OpenRoom());
  h->Spawn();
  shot->audioDragSpeedFactor = 2;
  // Finds the latest value sent for the drag sound. The result stays -1 if none was sent, which no
  // check below accepts.
  auto lastDrag = [&] {
    float v = -1;
    for (const auto& c : h->audio.calls())
      if (c.kind == engine::AudioCall::Kind::rtpc && c.name == "rtpc_drag_velocity") v = c.number;
    return v;
  };
  h->PointerDown(START);
  h->Frame();
  EXPECT_EQ(lastDrag(), 0) << "an aim starts at rest";
  h->PointerMove(START + Vector2{30, 40});
  h->Frame();
  // The move (30, 40) is 50 pixels long and happens in one frame, so the speed is in pixels per
  // frame. The factor of 2 turns it into 100 for the sound.
  EXPECT_NEAR(shot->dragSpeed(), 50, 1e-3);
  EXPECT_NEAR(lastDrag(), 100, 1e-3);
  h->Frame();
  EXPECT_NEAR(lastDrag(), 0, 1e-3);
  h->bubble().HideAway();
  // Another 50 pixels, which would again send 100 if the bubble were visible.
  h->PointerMove(START + Vector2{60, 80});
  h->Frame();
  EXPECT_EQ(lastDrag(), 0) << "silent while the bubble is hidden";
}

TEST_F(ShotManagerTest, NoAimStartsWhileAnotherSceneIsTheActiveOne) {
  Build(OpenRoom());
  h->Spawn();
  // Each pointer simply holds its own address, which gives two distinct values without building a
  // scene. They may be compared but must not be read through.
  const SceneSO* level = reinterpret_cast<const SceneSO*>(&level);
  const SceneSO* pause = reinterpret_cast<const SceneSO*>(&pause);
  const SceneSO* active = pause;
  shot->mySceneSO = level;
  // Captures active by reference, so assigning to it later switches the scene the manager sees.
  ShotManager::currentSceneSO = [&] { return active; };
  h->PointerDown(START);
  h->Frame();
  EXPECT_FALSE(shot->isShooting);
  EXPECT_EQ(h->CountEvent("OnStartSwipe"), 0);
  h->PointerUp(START);
  h->Frame();
  active = level;
  AimBy({60, 80}, 3, false);
  EXPECT_TRUE(shot->isShooting);
}

TEST_F(ShotManagerTest, DebugLinesAreWrittenOnlyWhenAsked) {
  Build(OpenRoom());
  h->Spawn();
  // The flag is static and shared by all managers, so it is switched off again right after the
  // aim.
  ShotManager::DEBUG = true;
  h->log.Clear();
  // At 300 pixels the drag passes the 150 pixel limit, which is what triggers the message about
  // the start position.
  AimBy({300, 0});
  ShotManager::DEBUG = false;
  EXPECT_TRUE(h->log.Contains(engine::LogLevel::info, "Dragging startposition along."));
  EXPECT_TRUE(h->log.ContainsSubstring("Aimtime "));
  h->log.Clear();
  h->Frames(30);
  // The same gesture as before, so the missing line can only be due to the flag.
  AimBy({300, 0});
  EXPECT_FALSE(h->log.ContainsSubstring("Aimtime "));
}

}  // namespace
