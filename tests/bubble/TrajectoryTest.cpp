/*
 * Builds small tile rooms, aims the bubble in them and checks the previewed path: its legality and
 * danger, its points and colours, the ghost bubble at its end and the surfaces it notifies.
 * SetPrecision is called repeatedly to grow the allowed length, Render then traces the path and
 * returns a PredictedShotInfo, and StopRender ends the preview, locking the parabola if it is told
 * that a launch took place. Most tests call Trajectory directly through the fixture's helpers; the
 * spawn test sends pointer events through the whole harness instead. Room rows are written top to
 * bottom, one unit per cell, with the bottom row spanning y 0 to 1.
 */
#include "bubble/Trajectory.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bubble/AimTestSupport.h"
#include "bubble/AnimateBubble.h"
#include "bubble/RegisterTrajectory.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The two colours differ in each channel, so a comparison shows which of them was applied.
constexpr Color ACTIVE{0.1f, 0.9f, 0.2f, 1};
constexpr Color INACTIVE{0.5f, 0.5f, 0.5f, 0.5f};

class TrajectoryTest : public AimTest {
 protected:
  void Build(std::vector<std::string> rows) {
    // The base call comes first because it provides the trajectory that is set up below. A test
    // that builds several rooms gets a new shadow with each.
    AimTest::Build(std::move(rows));
    trajectory->activeColor = ACTIVE;
    trajectory->inactiveColor = INACTIVE;
    shadow = GameObject::Create("Shadow");
    trajectory->shadowBirdie = shadow;
  }
  // The allowed length grows over the frames of an aim; this is a long aim.
  void GrowFully() {
    // Each call closes only a share of the remaining gap, a tenth in the growth test below. At
    // that rate 300 calls leave a remainder far below the 1e-3 tolerances.
    for (int i = 0; i < 300; ++i) trajectory->SetPrecision(1);
  }
  PredictedShotInfo RenderAim(Vector2 direction) {
    // The direction is normalized, so only its angle counts; the strength is always the shot's
    // magnitude. Tests that need a certain launch speed call Render themselves.
    return trajectory->Render(h->bubble().position(), direction.normalized() * shot->magnitude);
  }
  // Length of the shown path measured from the bubble's centre (the line itself starts a unit out).
  float ShownLength() const {
    const auto& p = trajectory->positions();
    float sum = 0;
    // Starting from the path's origin instead of point 0 makes up for the shifted first point. The
    // loop stops at pointCount, not at the size of the buffer, and with fewer than two points the
    // sum is 0.
    Vector2 prev = trajectory->path().start();
    for (int i = 1; i < trajectory->pointCount(); ++i) {
      sum += Vector2::Distance(prev, p[static_cast<size_t>(i)]);
      prev = p[static_cast<size_t>(i)];
    }
    return sum;
  }
  RegisterTrajectory* MakeRegistering(GameObject* block, bool rejumpable = false) {
    auto* rt = block->AddComponent<RegisterTrajectory>();
    rt->isRejumpable = rejumpable;
    return rt;
  }
  Vector2 ShadowAt() const { return shadow->transform().position(); }

  GameObject* shadow = nullptr;
};

// Nearly straight up, leaning a little into the wall the bubble sits on.
const Vector2 UP_THE_WALL{-0.1f, 1};

TEST_F(TrajectoryTest, AJumpUpTheSameWallIsIllegalAndPokesIntoIt) {
  Build(WallRoom());
  StickToLeftWall();
  GrowFully();
  PredictedShotInfo info = RenderAim(UP_THE_WALL);
  EXPECT_EQ(info.shotType, ShotType::notLegal);
  int n = trajectory->pointCount();
  // With three points the last stretch runs from index 1 to 2, which keeps the shifted first point
  // out of the measurement.
  ASSERT_GE(n, 3);
  // The line runs on three units past the point where it meets the wall.
  const auto& p = trajectory->positions();
  BallisticPath path = trajectory->path();
  // Point i is sampled at time timeScale * i, so this is the length the last stretch would have
  // without the extension into the wall.
  float chord = Vector2::Distance(path.PointAt(trajectory->timeScale * (n - 2)), path.PointAt(trajectory->timeScale * (n - 1)));
  EXPECT_NEAR(Vector2::Distance(p[static_cast<size_t>(n - 2)], p[static_cast<size_t>(n - 1)]), chord + Trajectory::ILLEGAL_POKE, 1e-3);
  EXPECT_EQ(trajectory->line()->endColor, INACTIVE);
  EXPECT_EQ(shadow->transform().position(), Trajectory::ILLEGAL_SHADOW_POSITION);
}

TEST_F(TrajectoryTest, AimingIntoTheWallIsIllegalOnTheFirstStretch) {
  Build(WallRoom());
  StickToLeftWall();
  GrowFully();
  PredictedShotInfo info = RenderAim({-1, -0.2f});
  EXPECT_EQ(info.shotType, ShotType::notLegal);
  // Two points make a single stretch, so the wall was already hit within the first time step.
  ASSERT_EQ(trajectory->pointCount(), 2);
  // The wall's face is at x = 1, so the end has to lie more than 2.5 units behind it, at x below
  // -1.5.
  EXPECT_LT(trajectory->positions()[1].x, 1.0f - 2.5f);
  EXPECT_EQ(trajectory->line()->startColor, INACTIVE);
}

TEST_F(TrajectoryTest, ARejumpableSurfaceIsAlwaysALegalTarget) {
  // These are the two aims that the tests above find illegal; only the rejumpable blocks make the
  // difference.
  for (Vector2 aim : {UP_THE_WALL, Vector2{-1, -0.2f}}) {
    SCOPED_TRACE(aim.x);
    Build(WallRoom());
    // The whole left column is marked, so it doesn't matter at which height the path meets the
    // wall.
    for (int row = 0; row < h->rows(); ++row)
      if (GameObject* b = h->BlockAt(0, row)) MakeRegistering(b, true);
    StickToLeftWall();
    GrowFully();
    PredictedShotInfo info = RenderAim(aim);
    EXPECT_EQ(info.shotType, ShotType::normal);
    ASSERT_NE(info.registerTrajectory.Get(), nullptr);
    EXPECT_TRUE(info.registerTrajectory->isRejumpable);
    // The ghost bubble sits against the wall's face.
    EXPECT_NEAR(ShadowAt().x, 1.0f + h->bubble().actualRadius(), 0.02f);
    EXPECT_EQ(trajectory->line()->startColor, ACTIVE);
    // Harness and engine world are both dropped, so the second aim starts in a fresh room.
    h.reset();
    engine::Engine::Reset();
  }
}

// Same room and same aim as in the illegal case above, but the bubble is detached. The remembered
// normal alone must not forbid the shot.
TEST_F(TrajectoryTest, TheSameWallRuleNeedsTheBubbleToSitOnTheWall) {
  Build(WallRoom());
  StickToLeftWall();
  h->bubble().UnAttach({0, 0});  // still beside the wall, its normal remembered, but free
  ASSERT_FALSE(h->bubble().isAttached());
  ASSERT_EQ(h->bubble().attachNormal(), Vector2(1, 0));
  GrowFully();
  PredictedShotInfo info = RenderAim(UP_THE_WALL);
  EXPECT_EQ(info.shotType, ShotType::normal);
  EXPECT_NEAR(ShadowAt().x, 1.0f + h->bubble().actualRadius(), 0.02f);
}

TEST_F(TrajectoryTest, OpenAirIsLegalAndEndsExactlyAtTheAllowedLength) {
  Build(OpenRoom());
  h->Spawn();
  // Set before growing, because the allowed length creeps towards maxLength and doesn't jump to
  // it.
  trajectory->maxLength = 12;  // shorter than the flight to anything in the room
  GrowFully();
  PredictedShotInfo info = RenderAim({0.2f, 1});
  EXPECT_EQ(info.shotType, ShotType::normal);
  EXPECT_FALSE(info.isDangerous);
  EXPECT_EQ(info.registerTrajectory.Get(), nullptr);
  EXPECT_NEAR(trajectory->actualMaxLength(), trajectory->maxLength, 1e-3);
  // The last stretch is cut so that the sum meets the limit, instead of stopping at a whole time
  // step.
  EXPECT_NEAR(ShownLength(), trajectory->actualMaxLength(), 1e-3);
  EXPECT_EQ(ShadowAt(), Vector2(Trajectory::HIDDEN_SHADOW_POSITION));
  // The line starts one unit out from the bubble, towards the second point.
  Vector2 start = trajectory->path().start();
  EXPECT_NEAR(Vector2::Distance(trajectory->positions()[0], start), 1.0f, 1e-4);
  // Every point lies on the parabola (the first is only moved for drawing).
  for (int i = 1; i + 1 < trajectory->pointCount(); ++i) {
    // The last point is left out too, since it is placed by the allowed length.
    Vector2 p = trajectory->positions()[static_cast<size_t>(i)];
    EXPECT_NEAR(trajectory->path().ExpectedY(p.x), p.y, 1e-3) << i;
  }
}

TEST_F(TrajectoryTest, ThePathGrowsOverTheFramesOfAnAim) {
  Build(OpenRoom());
  h->Spawn();
  std::vector<float> precisions;
  // The subscription lasts until the end of the test and records the value passed in each call.
  engine::Subscription s(Trajectory::OnSetPrecision, [&](float p) { precisions.push_back(p); });
  float expected = 0;
  for (int i = 0; i < 5; ++i) {
    trajectory->SetPrecision(0.8f);
    // A tenth of the remaining gap is closed per call: 0.1, 0.19, then 0.271 of maxLength, and
    // about 0.41 after five calls.
    expected += (trajectory->maxLength - expected) * 0.1f;
    EXPECT_NEAR(trajectory->actualMaxLength(), expected, 1e-4);
  }
  EXPECT_EQ(precisions, std::vector<float>(5, 0.8f));
  PredictedShotInfo info = RenderAim({0.2f, 1});
  EXPECT_EQ(info.shotType, ShotType::normal);
  // A legal path can be shown before the growth is complete; it simply ends at the length reached
  // so far.
  EXPECT_NEAR(ShownLength(), expected, 1e-3);
}

TEST_F(TrajectoryTest, InWaterThePathIsShortAndGrowsFaster) {
  Build({
      "........",
      "...~~~..",
      "...~~~..",
      "...~~~..",
      "########",
  });
  h->Spawn(h->Find('~', 4));
  // The frames give the bubble time to notice the water, which the next check requires.
  h->Frames(2);
  ASSERT_NE(h->bubble().isInWater(), nullptr);
  trajectory->SetPrecision(1);
  // In water one call closes a quarter of the gap, against a tenth in open air, and the limit is
  // waterMaxLength.
  EXPECT_NEAR(trajectory->actualMaxLength(), trajectory->waterMaxLength * 0.25f, 1e-4);
  // After 101 calls in all, 0.75 to the power of 101 of the gap is left, which is practically
  // nothing.
  for (int i = 0; i < 100; ++i) trajectory->SetPrecision(1);
  EXPECT_NEAR(trajectory->actualMaxLength(), trajectory->waterMaxLength, 1e-3);
}

TEST_F(TrajectoryTest, BelowMinimumShotOrRightAfterAReleaseNothingIsShownAndNothingIsLegal) {
  Build(OpenRoom());
  h->Spawn();
  GrowFully();
  // One call below the minimum drops the fully grown length to zero at once; it doesn't shrink
  // step by step.
  trajectory->SetPrecision(trajectory->minimumShot * 0.5f);
  EXPECT_EQ(trajectory->actualMaxLength(), 0);
  EXPECT_EQ(RenderAim({0.2f, 1}).shotType, ShotType::notLegal);
  EXPECT_EQ(trajectory->pointCount(), 0);

  // A release (here a tap) starts the cooldown.
  Aim(START, {});
  // Even full precision can't start the growth while the cooldown runs.
  trajectory->SetPrecision(1);
  EXPECT_EQ(trajectory->actualMaxLength(), 0);
  EXPECT_EQ(RenderAim({0.2f, 1}).shotType, ShotType::notLegal);
  EXPECT_EQ(trajectory->pointCount(), 0);
  EXPECT_EQ(ShadowAt(), Vector2(Trajectory::ILLEGAL_SHADOW_POSITION));

  // The cooldown is in seconds and is turned into frames at 60 a second. The cast drops a fraction
  // of a frame, which the two extra frames cover.
  h->Frames(static_cast<int>(trajectory->showTrajectoryCooldown * 60) + 2);
  trajectory->SetPrecision(1);
  // One call is enough here, as growth starts again from zero and any length above it allows a
  // shot.
  EXPECT_GT(trajectory->actualMaxLength(), 0);
  EXPECT_EQ(RenderAim({0.2f, 1}).shotType, ShotType::normal);
  EXPECT_GT(trajectory->pointCount(), 1);
}

// An aim held while the level's first bubble is spat out: the dots wait for the bubble to be seen
// (its fade-in is past half size), then grow out from it; until then a release is no shot. Before
// the spawn the hidden bubble shows nothing either.
TEST_F(TrajectoryTest, NoDotsLeaveTheShooterBeforeTheSpawnedBubbleIsSeen) {
  struct Case {
    const char* name;
    // One frame is too early for the bubble to be seen, while 40 frames leave time for both the
    // hidden and the visible phase.
    int releaseAfter;  // frames after the spawn
    bool shot;
  } cases[] = {{"held until seen", 40, true}, {"let go while it appears", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    // A stored inversion setting could turn the drag around, so it is deleted before the harness
    // is made.
    engine::StoredSettings::DeleteKey(ShotManager::INVERT_KEY);
    PlayHarness::Options options;
    // This option is why the harness is made by hand and not through Build; shot and trajectory
    // then have to be fetched here as well.
    options.bubbleSeenBefore = false;
    h = std::make_unique<PlayHarness>(OpenRoom(), options);
    shot = h->shotManager();
    trajectory = h->trajectory();
    shot->invert = 0;
    // The fade-in is read from the scale of the bubble's first child, not from the bubble's own
    // transform.
    engine::Transform& look = *h->bubble().transform().GetChild(0);

    h->PointerDown(START);
    h->Frame();
    for (int i = 1; i <= 10; ++i) {
      // The drag grows by 8 pixels per axis and frame and ends at (80, -80), the same offset at
      // which the pointer is released later.
      h->PointerMove(START + Vector2(8.0f * static_cast<float>(i), -8.0f * static_cast<float>(i)));
      h->Frame();
      EXPECT_EQ(trajectory->pointCount(), 0) << "hidden, frame " << i;
    }
    // The aim is already being held even though no dots were drawn, so it carries over into the
    // spawn.
    ASSERT_TRUE(shot->isShooting);
    h->Spawn();
    int unseenFrames = 0, shownFrames = 0;
    for (int i = 0; i < c.releaseAfter; ++i) {
      h->Frame();
      const bool seen = look.localScale().x >= AnimateBubble::VISIBLE_SCALE;
      if (!seen) ++unseenFrames;
      if (trajectory->pointCount() > 0) {
        ++shownFrames;
        // The check goes one way only: dots require a visible bubble, but a visible bubble may
        // still be without dots.
        EXPECT_TRUE(seen) << "dots out " << i << " frames after the spawn at look size " << look.localScale().x;
      }
    }
    int shots = 0;
    // Subscribed only now, so that nothing but the release below can be counted.
    engine::Subscription s(Bubble::OnStartShot, [&](Vector2) { ++shots; });
    h->PointerUp(START + Vector2(80, -80));
    h->Frame();
    EXPECT_EQ(shots, c.shot ? 1 : 0);
    if (c.shot) {
      // Without these two checks the loop above could pass without having met both phases.
      EXPECT_GT(unseenFrames, 0);
      EXPECT_GT(shownFrames, 0);
    }
  }
}

TEST_F(TrajectoryTest, WithNoJumpLeftALegalPathIsDrawnInactiveAndRegistersNothing) {
  Build(OpenRoom());
  h->Spawn();
  // Everything the path can land on registers.
  for (int row = 0; row < h->rows(); ++row)
    for (int col = 0; col < h->columns(); ++col)
      if (GameObject* b = h->BlockAt(col, row)) MakeRegistering(b);
  int registered = 0;
  // Only the bottom row is counted, as the aim goes down to the floor.
  for (int col = 0; col < h->columns(); ++col)
    if (auto* rt = h->BlockAt(col, h->rows() - 1)->GetComponent<RegisterTrajectory>())
      rt->OnRegister.Subscribe([&] { ++registered; });
  GrowFully();
  // The limit is raised after a first growth, so the allowed length has to grow again to reach it.
  trajectory->maxLength = 40;
  GrowFully();

  shot->normalJumps = 0;
  PredictedShotInfo info = RenderAim({0.1f, -1});  // down onto the floor
  // Legality and available jumps are separate: the path stays normal, but its surface is neither
  // returned nor notified and the line looks inactive.
  EXPECT_EQ(info.shotType, ShotType::normal);
  EXPECT_EQ(info.registerTrajectory.Get(), nullptr);
  EXPECT_EQ(trajectory->line()->startColor, INACTIVE);
  EXPECT_TRUE(trajectory->currentRegisterTrajectories().empty());
  EXPECT_EQ(registered, 0);

  shot->normalJumps = 1;
  // The same aim with one jump left, so any difference comes from the jump count alone.
  info = RenderAim({0.1f, -1});
  EXPECT_EQ(info.shotType, ShotType::normal);
  ASSERT_NE(info.registerTrajectory.Get(), nullptr);
  EXPECT_EQ(trajectory->line()->startColor, ACTIVE);
  // Each floor block has its own listener, so a count of 1 means that just one of them was told.
  EXPECT_EQ(registered, 1);
  // The count covers everything since the room was built, both growths and both renders.
  EXPECT_EQ(h->audio.CountEvent("traj_max_height"), 1u);
}

TEST_F(TrajectoryTest, RegisteringSurfacesHearWhenThePathArrivesAndLeaves) {
  Build(OpenRoom());
  h->Spawn();
  // Two floor blocks, and a pickup-like volume that only the register probe sees.
  GameObject* left = h->BlockAt(5, h->rows() - 1);
  GameObject* right = h->BlockAt(11, h->rows() - 1);
  auto* a = MakeRegistering(left);
  auto* b = MakeRegistering(right);
  GameObject* pickup = GameObject::Create("Pickup");
  pickup->SetLayer(engine::LayerMask::NameToLayer("Pickup"));
  pickup->transform().SetPosition({8.5f, 3.5f, 0});
  auto* box = pickup->AddComponent<engine::BoxCollider2D>(Vector2{1, 1});
  // As a trigger the volume doesn't stop the path, which goes on to the floor.
  box->SetTrigger(true);
  auto* c = MakeRegistering(pickup);
  trajectory->registerOnlyLayer = engine::LayerMask::GetMask("Pickup");

  std::vector<std::string> log;
  for (auto [rt, name] : {std::pair{a, "a"}, std::pair{b, "b"}, std::pair{c, "c"}}) {
    // The name is copied to a plain variable because lambdas can't capture a structured binding
    // directly before C++20.
    std::string n = name;
    rt->OnRegister.Subscribe([&log, n] { log.push_back("+" + n); });
    rt->OnDeregister.Subscribe([&log, n] { log.push_back("-" + n); });
  }
  GrowFully();
  const Vector2 bubble = h->bubble().position();
  // Horizontal launches that come down on a given floor block (the bubble's mass is 1).
  const float fall = std::sqrt(2 * (bubble.y - 1 - h->bubble().actualRadius()) / 9.81f);
  // With no vertical speed the fall time is fixed, so horizontal distance divided by it gives the
  // speed needed. Half values such as 5.5 aim at the centre of a block.
  auto landOn = [&](float x) { trajectory->Render(bubble, {(x - bubble.x) / fall, 0}); };
  landOn(5.5f);
  landOn(5.5f);  // the same surface again: no news
  EXPECT_EQ(log, (std::vector<std::string>{"+a"}));
  RenderAim({0, -1});  // straight down through the volume onto the floor below
  // The surface that was left is told before the new one. The floor block below adds no entry,
  // since only columns 5 and 11 were given a component.
  EXPECT_EQ(log, (std::vector<std::string>{"+a", "-a", "+c"}));
  landOn(11.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"+a", "-a", "+c", "-c", "+b"}));
  // Ending the preview counts as leaving, even without a launch.
  trajectory->StopRender(false);
  EXPECT_EQ(log, (std::vector<std::string>{"+a", "-a", "+c", "-c", "+b", "-b"}));
  EXPECT_TRUE(trajectory->currentRegisterTrajectories().empty());
}

TEST_F(TrajectoryTest, AOneWayPlatformOnlyStopsFallingStretches) {
  const std::vector<std::string> rows = {
      "..........", "..........", "..........", "..........", "..=====...",
      "..........", "..........", "....@.....", "..........", "##########",
  };
  struct Case {
    const char* name;
    bool stopRising;
    bool landsOnTop;
  };
  for (const Case& c : {Case{"falling only", false, true}, Case{"rising too", true, false}}) {
    SCOPED_TRACE(c.name);
    Build(rows);
    // Has to follow Build, which sets up the trajectory for this pass. The mask applies to rising
    // stretches, so adding the layer makes the platform block the way up.
    if (c.stopRising) trajectory->groundLayerUp |= engine::LayerMask::GetMask("OneWay");
    h->Spawn();
    GrowFully();
    // Almost vertical, so the path rises through the platform and comes down on it again, unless
    // it is stopped from below.
    PredictedShotInfo info = RenderAim({0.05f, 1});
    EXPECT_EQ(info.shotType, ShotType::normal);
    // The platform is in row 4 of 10, which spans y 5 to 6.
    const float plankTop = 6.0f;
    // Resting on top puts the centre one radius above 6; a path stopped from below ends under 5.8.
    if (c.landsOnTop) EXPECT_NEAR(ShadowAt().y, plankTop + h->bubble().actualRadius(), 0.05f);
    else EXPECT_LT(ShadowAt().y, plankTop - 0.2f);
    h.reset();
    engine::Engine::Reset();
  }
}

TEST_F(TrajectoryTest, APathIsDangerousWhenVeryLongOrEndingOnSomethingDeadly) {
  std::vector<std::string> rows(24, "....................");
  rows[6] = "........@...........";
  // The deadly cells cover x 0 to 8 and the bubble starts in column 8, so leaning left ends on
  // them and leaning right ends on ground.
  rows[23] = "XXXXXXXX############";
  Build(rows);
  h->Spawn();
  trajectory->maxLength = 40;
  GrowFully();
  PredictedShotInfo onHazard = RenderAim({-0.2f, -1});
  EXPECT_EQ(onHazard.shotType, ShotType::normal);
  EXPECT_TRUE(onHazard.isDangerous);
  // The start cell spans y 17 to 18 and the floor's top is at 1, so this fall is about 16 units
  // and stays below the dangerous length.
  PredictedShotInfo onGround = RenderAim({0.2f, -1});
  EXPECT_FALSE(onGround.isDangerous);
  EXPECT_LT(ShownLength(), Trajectory::DANGEROUS_LENGTH);
  PredictedShotInfo faraway = RenderAim({0.05f, 1});  // up and down, far more than 20 units
  EXPECT_TRUE(faraway.isDangerous);
  EXPECT_GT(ShownLength(), Trajectory::DANGEROUS_LENGTH);
}

TEST_F(TrajectoryTest, ADangerousPathIsMarkedWhenAsked) {
  std::vector<std::string> rows(24, "#..................#");
  rows[6] = "#.......@..........#";
  rows[23] = "####################";
  Build(rows);
  h->Spawn();
  trajectory->maxLength = 40;
  trajectory->markDanger = true;
  trajectory->dangerColor = Color{1, 0, 0, 1};
  GrowFully();
  RenderAim({0.05f, 1});
  EXPECT_EQ(trajectory->line()->startColor, ACTIVE);
  // Only the far end takes the danger colour; the start still shows that the shot is available.
  EXPECT_EQ(trajectory->line()->endColor, trajectory->dangerColor);
  RenderAim({0.3f, -1});
  // The mark is decided anew for each render, so a short path after a dangerous one clears it.
  EXPECT_EQ(trajectory->line()->endColor, ACTIVE);
}

TEST_F(TrajectoryTest, ALaunchLocksTheParabolaThatWasShown) {
  Build(OpenRoom());
  h->Spawn();
  GrowFully();
  // The result is not finite while there is nothing to report, so callers have to test it before
  // using it as a height.
  EXPECT_FALSE(std::isfinite(trajectory->GetExpectedYPosition(3))) << "no launch yet";
  RenderAim({0.3f, 1});
  // A copy taken before the launch, so the previews rendered later can't change what the lock is
  // compared with.
  BallisticPath shown = trajectory->path();
  // Passing true reports a launch and locks the parabola; false, as used below, only takes the
  // preview away.
  trajectory->StopRender(true);
  for (float x : {8.0f, 9.0f, 10.5f})
    EXPECT_FLOAT_EQ(trajectory->GetExpectedYPosition(x), shown.ExpectedY(x));
  // Later previews and cancels leave the lock alone.
  RenderAim({-0.5f, 1});
  trajectory->StopRender(false);
  EXPECT_FLOAT_EQ(trajectory->GetExpectedYPosition(9), shown.ExpectedY(9));
  EXPECT_EQ(trajectory->pointCount(), 0);
  // A vertical launch has no y for an x.
  RenderAim({0, 1});
  trajectory->StopRender(true);
  // The vertical launch replaces the earlier lock, so the old parabola's height is not returned
  // for it.
  EXPECT_FALSE(std::isfinite(trajectory->GetExpectedYPosition(9)));
}

TEST_F(TrajectoryTest, TheShadowMarksTheLandingAndShrinksAwayAfterwards) {
  Build(OpenRoom());
  h->Spawn();
  GrowFully();
  PredictedShotInfo info = RenderAim({0.3f, -1});
  ASSERT_EQ(info.shotType, ShotType::normal);
  Vector2 landing = ShadowAt();
  EXPECT_NEAR(landing.y, 1.0f + h->bubble().actualRadius(), 0.02f) << "resting on the floor";
  // The line ends exactly at the ghost's centre, with no gap or overlap.
  EXPECT_EQ(trajectory->positions()[static_cast<size_t>(trajectory->pointCount() - 1)], Vector3(landing));
  EXPECT_EQ(shadow->transform().localScale().x, 1);

  trajectory->StopRender(false);
  EXPECT_TRUE(trajectory->isShadowShrinking());
  h->Frames(10);
  // Ten frames are about a sixth of a second at 60 a second, which is in the middle of the
  // shrinking.
  float mid = shadow->transform().localScale().x;
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1);
  // A new preview stops the shrinking at once.
  RenderAim({0.3f, -1});
  EXPECT_FALSE(trajectory->isShadowShrinking());
  // The scale has to be restored as well, or the new ghost would appear at the size the shrinking
  // had reached.
  EXPECT_EQ(shadow->transform().localScale().x, 1);

  trajectory->StopRender(false);
  h->Frames(40);  // more than half a second of game time, slow motion or not
  EXPECT_FALSE(trajectory->isShadowShrinking());
  // Once the shrinking is over the ghost is moved to its hidden position.
  EXPECT_EQ(ShadowAt(), Vector2(Trajectory::HIDDEN_SHADOW_POSITION));
}

TEST_F(TrajectoryTest, ThePreviewKeepsItsPointsAndNeedsAtLeastTwo) {
  // Created inactive so that vertexCount can be set before the component wakes up.
  engine::GameObject* go = engine::GameObject::Create("T", nullptr, false);
  auto* t = go->AddComponent<Trajectory>();
  t->vertexCount = 1;
  go->SetActive(true);
  // Activation raises the count to 2, the fewest points that make a line, and sizes the buffer
  // from the corrected value.
  EXPECT_EQ(t->vertexCount, 2);
  EXPECT_EQ(t->positions().size(), 2u);
  ASSERT_NE(t->line(), nullptr);
  EXPECT_EQ(t->line()->sortingOrder, Trajectory::SORTING_ORDER);
}

}  // namespace
