/*
 * Checks the list of lines and circles that physics offers for drawing. The scene grows step by
 * step, from empty to a box, a resting ball and then casts, and each stage is compared with the
 * shape count of the one before, so the order of the steps matters.
 */
#include <algorithm>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

class DebugDrawTest : public EngineTest {
 protected:
  static size_t Count(const std::vector<DebugShape>& shapes, DebugShape::Kind kind) {
    return static_cast<size_t>(std::count_if(shapes.begin(), shapes.end(), [&](auto& s) { return s.kind == kind; }));
  }
};

TEST_F(DebugDrawTest, CollidersContactsAndCastsArePlainShapes) {
  EXPECT_TRUE(Physics2D::DebugShapes().empty());
  Block("Box", {0, 0});
  auto shapes = Physics2D::DebugShapes();
  ASSERT_EQ(shapes.size(), 4u) << "one line per side";
  for (const DebugShape& s : shapes) {
    EXPECT_EQ(s.kind, DebugShape::Kind::line);
    // Each side starts at a corner, and the corners of a unit box at the origin lie 0.5 from both
    // axes.
    EXPECT_NEAR(std::fabs(s.a.x), 0.5f, 1e-5f);
    EXPECT_NEAR(std::fabs(s.a.y), 0.5f, 1e-5f);
    EXPECT_NEAR((s.b - s.a).magnitude(), 1.0f, 1e-5f);
  }

  Ball("Ball", {0, 1.2f}, 0.5f);
  RunFrames(10, STEP);
  shapes = Physics2D::DebugShapes();
  // Contact points are circles too, so the exact radius picks out the ball.
  auto bodyCircle = std::find_if(shapes.begin(), shapes.end(),
                                 [](auto& s) { return s.kind == DebugShape::Kind::circle && s.radius == 0.5f; });
  ASSERT_NE(bodyCircle, shapes.end());
  EXPECT_NEAR(bodyCircle->a.y, 1.0f, 0.02f);
  size_t circlesWithContact = Count(shapes, DebugShape::Kind::circle);
  EXPECT_GE(circlesWithContact, 2u) << "the ball and its contact point";

  // Casts are recorded only while the view is on, and only for the frame they were made in.
  Physics2D::Raycast({-3, 0}, {1, 0}, 10);
  EXPECT_EQ(Physics2D::DebugShapes().size(), shapes.size());
  Physics2D::SetDebugDraw(true);
  Physics2D::Raycast({-3, 0}, {1, 0}, 10);
  // Passes at y = 3, well above the ball's top at about 1.5, so it hits nothing and adds just its
  // sweep shapes.
  Physics2D::CircleCast({-3, 3}, 0.25f, {1, 0}, 2);
  auto withCasts = Physics2D::DebugShapes();
  EXPECT_EQ(withCasts.size(), shapes.size() + 2 /* ray and its hit normal */ + 1 /* hit point */ + 3 /* sweep */);
  RunFrames(1, STEP);
  // The view is still on, but the new frame has dropped the casts.
  EXPECT_EQ(Physics2D::DebugShapes().size(), shapes.size());
}

}  // namespace
