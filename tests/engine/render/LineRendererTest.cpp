/*
 * Draws lines with LineRenderer and samples the rendered picture at world points just inside and
 * just outside the expected outline. The fixture's Line() makes the object, sets its points and
 * gives both ends one width; a test then adjusts the component and calls Render(). Changes made
 * after a Render() show in the next one, which some tests use to compare two states of one line.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

namespace {

class LineRendererTest : public RenderTest {
 protected:
  LineRenderer* Line(std::vector<Vector3> points, float width = 0.4f) {
    auto* l = GameObject::Create("Line")->AddComponent<LineRenderer>();
    l->SetPositions(points);
    l->startWidth = l->endWidth = width;
    return l;
  }
};

TEST_F(LineRendererTest, DrawsAStripOfItsWidthAlongThePoints) {
  // Half the width lies on either side of the points: 0.3 here, so y = 0.25 is covered and y =
  // 0.35 is not.
  auto* l = Line({{-3, 0, 0}, {3, 0, 0}}, 0.6f);
  l->startColor = {1, 0, 0, 1};
  l->endColor = {0, 0, 1, 1};
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {-2.95f, 0}), C32(1, 0, 0), 6));
  EXPECT_TRUE(Near(At(img, {2.95f, 0}), C32(0, 0, 1), 6));
  EXPECT_TRUE(Near(At(img, {0, 0}), C32(0.5f, 0, 0.5f), 5));
  EXPECT_TRUE(Near(At(img, {0, 0.25f}), C32(0.5f, 0, 0.5f), 5));
  EXPECT_TRUE(Near(At(img, {0, 0.35f}), C32(0, 0, 0)));
  EXPECT_TRUE(Near(At(img, {-3.1f, 0}), C32(0, 0, 0)));  // flat ends without caps
  EXPECT_TRUE(Near(At(img, {3.1f, 0}), C32(0, 0, 0)));
}

TEST_F(LineRendererTest, WidthGoesFromStartToEnd) {
  auto* l = Line({{-4, 0, 0}, {4, 0, 0}});
  l->startWidth = 2;
  l->endWidth = 0.2f;
  Image img = Render();
  // At x = -3.9 the width is about 1.98, so the edge is near y = 0.99. At x = 3.9 it is about
  // 0.22, with the edge near 0.11, which leaves 0.4 outside and 0.05 inside.
  EXPECT_TRUE(Near(At(img, {-3.9f, 0.9f}), C32(1, 1, 1), 10));
  EXPECT_TRUE(Near(At(img, {3.9f, 0.4f}), C32(0, 0, 0)));
  EXPECT_TRUE(Near(At(img, {3.9f, 0.05f}), C32(1, 1, 1), 10));
}

TEST_F(LineRendererTest, LocalSpacePointsFollowTheTransform) {
  auto* l = Line({{0, 0, 0}, {2, 0, 0}});
  l->useWorldSpace = false;
  l->transform().SetLocalPosition({1, 1, 0});
  l->transform().SetLocalRotation(90);
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {1, 2}), C32(1, 1, 1)));  // runs up from (1, 1) to (1, 3)
  // The line would cover this point if it were moved but not turned.
  EXPECT_TRUE(Near(At(img, {2, 1}), C32(0, 0, 0)));
  l->useWorldSpace = true;  // the same points taken as world points
  img = Render();
  EXPECT_TRUE(Near(At(img, {1, 0}), C32(1, 1, 1)));
  EXPECT_TRUE(Near(At(img, {1, 2}), C32(0, 0, 0)));
}

TEST_F(LineRendererTest, CornersJoinAndLoopsClose) {
  auto* l = Line({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}});
  Image open = Render();
  EXPECT_TRUE(Near(At(open, {2, -2}), C32(1, 1, 1)));  // the mitred corner is filled
  // The mitre's tip is at (2.2, -2.2). A corner cut straight from (2, -2.2) to (2.2, -2) would
  // leave this point empty.
  EXPECT_TRUE(Near(At(open, {2.15f, -2.15f}), C32(1, 1, 1)));
  EXPECT_TRUE(Near(At(open, {-2, 0}), C32(0, 0, 0)));  // no closing side yet
  // Adds the side from the last point back to the first; the inside stays unfilled.
  l->loop = true;
  Image closed = Render();
  EXPECT_TRUE(Near(At(closed, {-2, 0}), C32(1, 1, 1)));
  EXPECT_TRUE(Near(At(closed, {0, 0}), C32(0, 0, 0)));
}

TEST_F(LineRendererTest, RoundCapsReachPastTheEnds) {
  auto* l = Line({{-2, 0, 0}, {2, 0, 0}}, 1);
  l->numCapVertices = 8;
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {2.4f, 0}), C32(1, 1, 1), 10));
  EXPECT_TRUE(Near(At(img, {-2.4f, 0}), C32(1, 1, 1), 10));
  // The cap's radius is 0.5 and this point is about 0.64 from the line's end, though a square cap
  // would cover it.
  EXPECT_TRUE(Near(At(img, {2.45f, 0.45f}), C32(0, 0, 0)));  // round, not square
}

TEST_F(LineRendererTest, PositionCountAndIndexChecks) {
  auto* l = Line({});
  l->SetPositionCount(3);
  EXPECT_EQ(l->positionCount(), 3);
  l->SetPosition(2, {1, 2, 0});
  EXPECT_EQ(l->GetPosition(2), (Vector3{1, 2, 0}));
  LogCapture log;
  // With three points the valid indices are 0 to 2. A write past them and a read before them log
  // one error apiece, and the read gives a zero vector.
  l->SetPosition(3, {0, 0, 0});
  EXPECT_EQ(l->GetPosition(-1), (Vector3{}));
  EXPECT_EQ(log.Count(LogLevel::error), 2u);
  l->SetPositionCount(1);  // a single point draws nothing
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {0, 0}), C32(0, 0, 0)));
}

}  // namespace
