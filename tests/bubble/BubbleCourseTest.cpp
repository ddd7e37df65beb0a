#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bubble/BallisticPath.h"
#include "bubble/Bubble.h"
#include "bubble/ShotTemplate.h"
#include "bubble/Trajectory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineTest.h"
#include "support/PlayHarness.h"

using engine::Vector2;

class BubbleCourse : public EngineTest {
 protected:
  static std::vector<std::string> Room() {
    return {
        "..............#",
        "..............#",
        "..............#",
        "..............#",
        "..............#",
        "..............#",
        "..............#",
        "..@...........#",
        "..............#",
        "..............#",
        "###############",
    };
  }

  // Previews a shot the way aiming does, then releases it: the parabola is locked and the bubble
  // launched. Returns the points the preview showed.
  static std::vector<Vector2> PreviewAndLaunch(PlayHarness& h, Vector2 impulse) {
    Trajectory& t = *h.trajectory();
    for (int i = 0; i < 80; ++i) t.SetPrecision(1);
    t.Render(h.bubble().position(), impulse);
    std::vector<Vector2> shown;
    for (int i = 0; i < t.pointCount(); ++i) shown.push_back(t.positions()[static_cast<size_t>(i)]);
    t.StopRender(true);
    EXPECT_TRUE(h.bubble().Jump(impulse));
    return shown;
  }

  struct Sample {
    Vector2 position;
    bool attached;
  };
  // The bubble's position right after each movement routine, until it sticks.
  static std::vector<Sample> FlyUntilStuck(PlayHarness& h) {
    std::vector<Sample> samples;
    engine::Subscription s(Bubble::OnAfterMove, [&] {
      samples.push_back({h.bubble().position(), h.bubble().isAttached()});
    });
    h.RunUntil([&] { return h.bubble().isAttached(); }, 300);
    return samples;
  }
};

TEST_F(BubbleCourse, TheFlightPassesExactlyThroughThePreviewedPoints) {
  PlayHarness h(Room());
  h.Spawn();
  h.Frame();
  Vector2 start = h.bubble().position();
  Vector2 impulse{6, 7};
  std::vector<Vector2> shown = PreviewAndLaunch(h, impulse);
  ASSERT_GT(shown.size(), 10u);

  // The same parabola worked out on its own.
  BallisticPath expected = BallisticPath::FromLaunch(start, impulse, h.bubble().rb()->mass(),
                                                     engine::Physics2D::gravity().y, h.bubble().currentGravityScale());
  // Point 0 is drawn a unit away from the bubble and the last one is cut at the surface.
  for (size_t i = 1; i + 1 < shown.size(); ++i) {
    Vector2 e = expected.PointAt(ShotTemplate::TIME_SCALE * static_cast<float>(i));
    EXPECT_NEAR(shown[i].x, e.x, 1e-4f);
    EXPECT_NEAR(shown[i].y, e.y, 1e-4f);
  }

  std::vector<Sample> samples = FlyUntilStuck(h);
  ASSERT_GT(samples.size(), 20u);
  int checked = 0;
  for (const Sample& s : samples) {
    if (s.attached) break;
    EXPECT_NEAR(s.position.y, expected.ExpectedY(s.position.x), 1e-4f) << "at x " << s.position.x;
    ++checked;
  }
  EXPECT_GT(checked, 20);
  // It came down where the preview ended: the centre on touching, give or take the gap it keeps
  // and the one physics step (6 units/s x 0.02 s) in which the touch was found.
  Vector2 end = shown.back();
  EXPECT_LT((h.bubble().position() - end).magnitude(), Bubble::ATTACH_GAP + 6 * 0.02f);
  EXPECT_TRUE(h.bubble().isOffCourse());
}

TEST_F(BubbleCourse, WithoutCourseCorrectionTheIntegrationDrifts) {
  PlayHarness h(Room());
  h.bubble().doCourseCorrection = false;
  h.Spawn();
  h.Frame();
  Vector2 start = h.bubble().position();
  Vector2 impulse{6, 7};
  PreviewAndLaunch(h, impulse);
  BallisticPath expected = BallisticPath::FromLaunch(start, impulse, 1, engine::Physics2D::gravity().y, 1);
  float worst = 0;
  for (const Sample& s : FlyUntilStuck(h))
    if (!s.attached) worst = std::max(worst, std::fabs(s.position.y - expected.ExpectedY(s.position.x)));
  // The step integration falls off the closed-form path; the snap above is what removes this.
  EXPECT_GT(worst, 0.01f);
}

TEST_F(BubbleCourse, AVerticalLaunchLeavesCourseCorrectionAtOnce) {
  PlayHarness h(Room());
  h.Spawn();
  h.Frame();
  PreviewAndLaunch(h, {0, 8});
  EXPECT_FALSE(h.bubble().isOffCourse());
  h.Frame();
  EXPECT_TRUE(h.bubble().isOffCourse());
  EXPECT_FALSE(h.bubble().isAttached());
  EXPECT_GT(h.bubble().rb()->velocity().y, 0);
}

TEST_F(BubbleCourse, APushOffTheParabolaEndsCourseCorrection) {
  PlayHarness h(Room());
  h.Spawn();
  h.Frame();
  PreviewAndLaunch(h, {6, 7});
  h.Frames(5);
  ASSERT_FALSE(h.bubble().isOffCourse());
  // More than a unit away from the locked path: left to the physics from here on.
  Vector2 p = h.bubble().position();
  h.bubble().transform().SetPosition({p.x, p.y + 1.5f, 0});
  h.Frames(2);  // a frame of 1/60 s may hold no physics step
  EXPECT_TRUE(h.bubble().isOffCourse());
}

// The preview and the flight agree about one-way planks: the path ends where the bubble sticks,
// on the plank or on the floor, for arcs that stay under a row of planks, poke into it from below
// with their top (and fall back through it), rise through it and come down on it, or rise through
// a short plank and land beyond it.
TEST_F(BubbleCourse, ThePreviewLandsWhereTheFlightSticksUnderThroughAndOverPlanks) {
  struct Case {
    const char* name;
    float degrees;   // launch angle from the floor
    int plankRow;    // cells above the floor
    int firstCol, lastCol;
    bool onPlank;    // where both must end
  } cases[] = {
      {"under the row", 60, 6, 1, 22, false},
      {"top pokes in at 68", 68, 6, 1, 22, false},
      {"top pokes in at 72", 72, 6, 1, 22, false},
      {"top pokes in at 76", 76, 6, 1, 22, false},
      {"clears it and comes down on it", 84, 4, 1, 22, true},
      {"through a short plank and beyond", 60, 2, 2, 6, false},
      {"over onto a plank further on", 60, 2, 10, 22, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    std::vector<std::string> rows(13, "#......................#");
    rows[11][3] = '@';
    rows[12] = std::string(24, '#');
    for (int col = c.firstCol; col <= c.lastCol; ++col) rows[static_cast<size_t>(12 - c.plankRow)][static_cast<size_t>(col)] = '=';
    PlayHarness h(rows);
    h.Spawn();
    h.bubble().Jump({0, -1});
    ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 120), 0);

    float r = c.degrees * 3.14159265f / 180;
    Vector2 impulse = Vector2(std::cos(r), std::sin(r)) * ShotTemplate::MAGNITUDE;
    std::vector<Vector2> shown = PreviewAndLaunch(h, impulse);
    ASSERT_FALSE(shown.empty());
    h.Frame();
    ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 300), 0);

    const std::string& stuckOn = h.bubble().attachedToTransform()->gameObject().tag();
    EXPECT_EQ(stuckOn == "One-way Ground", c.onPlank) << stuckOn;
    // The centre on touching, give or take the gap kept and a physics step of flight.
    Vector2 end = shown.back();
    EXPECT_LT((h.bubble().position() - end).magnitude(), Bubble::ATTACH_GAP + ShotTemplate::MAGNITUDE * 0.02f)
        << "preview ends at " << end.x << ", " << end.y << "; the bubble stuck at " << h.bubble().position().x << ", "
        << h.bubble().position().y;
  }
}

// Every arc's top is heard once, although one frame in six (60 frames a second over 50 steps) holds
// no physics step and so sees the bubble where the frame before left it.
TEST_F(BubbleCourse, TheTopOfEveryArcIsHeardOnceWhateverTheFramesHold) {
  int arcs = 0;
  for (float vx = 1.0f; vx <= 6.0f; vx += 0.5f) {
    SCOPED_TRACE(testing::Message() << "vx " << vx);
    engine::Engine::Reset();
    PlayHarness h(Room());
    h.Spawn();
    h.bubble().Jump({0, -1});
    ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 120), 0);
    h.ClearRecords();
    PreviewAndLaunch(h, {vx, 7 + vx * 0.3f});
    h.Frame();
    ASSERT_GT(h.RunUntil([&] { return h.bubble().isAttached(); }, 300), 0);
    EXPECT_EQ(h.audio.CountEvent("bub_max_height"), 1u);
    ++arcs;
  }
  EXPECT_EQ(arcs, 11);
}
