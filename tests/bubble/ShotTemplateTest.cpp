/*
 * Checks the shot rig that ShotTemplate::Create builds, along with the feel of its tuning. The
 * first test looks at a bare rig outside any room; the others aim and release in a built room and
 * measure the height of the flight or the dots of the preview.
 */
#include "bubble/ShotTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bubble/AimTestSupport.h"
#include "bubble/TouchInputHandler.h"
#include "bubble/TrajectoryDots.h"
#include "engine/render/LineRenderer.h"

using engine::Vector2;

namespace {

class ShotTemplateTest : public AimTest {};

TEST_F(ShotTemplateTest, TheRigIsWiredTogether) {
  engine::GameObject* rig = ShotTemplate::Create();
  auto* s = rig->GetComponent<ShotManager>();
  ASSERT_NE(s, nullptr);
  // Creating the rig is enough to register the static instances; no frame has to run first.
  EXPECT_EQ(ShotManager::instance, s);
  ASSERT_NE(Trajectory::instance, nullptr);
  EXPECT_EQ(s->touchInputHandler.Get(), rig->GetComponentInChildren<TouchInputHandler>());
  EXPECT_NE(Trajectory::instance->shadowBirdie.Get(), nullptr);
  // The point buffer has its full size from the start, whereas pointCount() tells how much of it a
  // preview uses.
  EXPECT_EQ(static_cast<int>(Trajectory::instance->positions().size()), ShotTemplate::VERTEX_COUNT);
  EXPECT_EQ(s->normalJumps, ShotTemplate::TOTAL_NORMAL_JUMPS);
  // The shadow starts out of view.
  EXPECT_EQ(Vector2(Trajectory::instance->shadowBirdie->transform().position()),
            Vector2(Trajectory::HIDDEN_SHADOW_POSITION));
}

// The feel the tuning aims for: from a wall, a shot aimed steeply up and away climbs four to six
// cells; a flatter one less, a straight-up one a little more.
TEST_F(ShotTemplateTest, AShotFromAWallClimbsFourToSixCells) {
  struct Case {
    float degrees, minRise, maxRise;
  };
  for (const Case& c : {Case{60, 4, 6}, Case{70, 4.5f, 6}, Case{45, 2, 4}}) {
    SCOPED_TRACE(c.degrees);
    Build({
        "#...............",
        "#...............",
        "#...............",
        "#...............",
        "#...............",
        "#...............",
        "#...............",
        "#...............",
        "#@..............",
        "#...............",
        "#...............",
        "################",
    });
    StickToLeftWall();
    const float y0 = h->bubble().position().y;
    AimBy(Vector2::Rotate({100, 0}, c.degrees), 10);
    ASSERT_EQ(h->CountEvent("OnStartShot"), 1);
    float top = y0;
    // Follows the peak frame by frame, because the bubble has already fallen again by the time it
    // sticks. The limit of 240 frames is four seconds.
    for (int i = 0; i < 240 && !h->bubble().isAttached(); ++i) {
      h->Frame();
      top = std::max(top, h->bubble().position().y);
    }
    EXPECT_GE(top - y0, c.minRise);
    EXPECT_LE(top - y0, c.maxRise);
    h.reset();
    engine::Engine::Reset();
  }
}

TEST_F(ShotTemplateTest, ThePreviewIsARowOfEvenlySpacedDots) {
  Build(OpenRoom());
  h->Spawn();
  AimBy({40, 80}, 30, false);
  auto* dots = trajectory->gameObject().GetComponent<TrajectoryDots>();
  ASSERT_NE(dots, nullptr);
  ASSERT_GT(trajectory->pointCount(), 2);
  float length = 0;
  const auto& p = trajectory->line()->positions();
  for (size_t i = 1; i < p.size(); ++i) length += Vector2::Distance(p[i - 1], p[i]);
  // One dot sits at the start and one after every full spacing, and a remainder gets none: a
  // length of 2.3 with a spacing of 0.5 gives 4 + 1 = 5 dots.
  EXPECT_EQ(dots->DotCount(), static_cast<int>(std::floor(length / dots->spacing)) + 1);
  h->PointerUp(START + Vector2{40, 80});
  h->Frame();
  EXPECT_EQ(dots->DotCount(), 0);
}

}  // namespace
