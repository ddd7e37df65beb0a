/*
 * Checks where UI rectangles land on the screen and how large canvases come out, by building small
 * trees and comparing the results with figures worked out by hand. Anchors, pivot, size delta and
 * anchored position go in through the setters of a RectTransform; corners, sizes and positions
 * come back out. Where a test sets no screen of its own, its figures assume a 1080 × 1920 canvas
 * at scale 1, with its middle at (540, 960). When the screen or the scaler's settings change under
 * an existing canvas, a frame runs before the results are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UITestSupport.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::ui;

namespace {

class RectTransformTest : public UITest {};

struct ScreenCase {
  int w, h;
  float scale;  // reference 1080 × 1920, matching the width
};
// The canvas height in units is h / scale: 1920 for the first two, 2400 for the tall screen and
// 1080 / 1.7778 = 607.5 for the landscape one. So the first two must give the same layout, the
// others a different height.
constexpr ScreenCase SCREENS[] = {{1080, 1920, 1.0f}, {540, 960, 0.5f}, {1080, 2400, 1.0f}, {1920, 1080, 1920.0f / 1080.0f}};

// The expected rectangle is a function because only the width is fixed at 1080 units; what hangs
// on the top or the middle moves with the canvas height.
struct ElementCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Lower-left corner and size in canvas units, for a canvas of 1080 × canvasHeight.
  std::function<Rect(float canvasHeight)> expected;
};

TEST_F(RectTransformTest, RectanglesFollowAnchorsAndPivotsOnEveryScreen) {
  // Size is the anchor span plus the size delta, and the pivot sits at the anchor point plus the
  // anchored position. The bottom bar is 1080 - 100 = 980 wide with its pivot at x 540, so it
  // starts at 540 - 490 = 50. The inset fill is hc - 150 high around hc / 2 - 15, so its lower
  // edge is at 60 whatever the height.
  const ElementCase elements[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       [](float hc) { return Rect{440, hc / 2 - 50, 200, 100}; }},
      {"top right", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100},
       [](float hc) { return Rect{860, hc - 130, 200, 100}; }},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-100, 150}, [](float) { return Rect{50, 40, 980, 150}; }},
      {"inset fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -15}, {-60, -150},
       [](float hc) { return Rect{30, 60, 1020, hc - 150}; }},
      {"left middle", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {300, 300},
       [](float hc) { return Rect{10, hc / 2 - 150, 300, 300}; }},
  };
  for (const ScreenCase& sc : SCREENS) {
    SetScreen(sc.w, sc.h);
    // The canvas is made after the screen size is set, and no frame runs in this loop: scale,
    // rectangles and corners must be right without waiting for one.
    Engine::Reset();
    Canvas* canvas = MakeCanvas();
    float canvasHeight = sc.h / sc.scale;
    EXPECT_NEAR(canvas->scaleFactor, sc.scale, 1e-4f);
    for (const ElementCase& e : elements) {
      SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(sc.w) + "x" + std::to_string(sc.h));
      auto* rt = RectTransform::Create(e.name, &canvas->transform());
      rt->SetAnchors(e.anchorMin, e.anchorMax);
      rt->SetPivot(e.pivot);
      rt->SetSizeDelta(e.sizeDelta);
      rt->SetAnchoredPosition(e.anchoredPosition);
      Rect want = e.expected(canvasHeight);
      EXPECT_NEAR(rt->rect().width, want.width, 0.01f);
      EXPECT_NEAR(rt->rect().height, want.height, 0.01f);
      auto corners = rt->GetScreenCorners();  // bottom-left, top-left, top-right, bottom-right
      // The expected rectangle is in canvas units and the corners are in pixels, hence the factor.
      EXPECT_TRUE(NearVec(corners[0], Vector2{want.x, want.y} * sc.scale, 0.05f));
      EXPECT_TRUE(NearVec(corners[2], Vector2{want.x + want.width, want.y + want.height} * sc.scale, 0.05f));
      EXPECT_TRUE(NearVec(corners[1], Vector2{want.x, want.y + want.height} * sc.scale, 0.05f));
    }
  }
}

TEST_F(RectTransformTest, HalfSizeScreenHalvesEverythingOnScreen) {
  SetScreen(540, 960);
  Canvas* canvas = MakeCanvas();
  auto* rt = RectTransform::Create("TopRight", &canvas->transform());
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({1, 1});
  rt->SetSizeDelta({200, 100});
  rt->SetAnchoredPosition({-20, -30});
  auto c = rt->GetScreenCorners();
  // In canvas units the pivot is at (1080 - 20, 1920 - 30) = (1060, 1890), and the box reaches 200
  // left and 100 down from it, to (860, 1790). Halved, that gives (530, 945) and (430, 895).
  EXPECT_TRUE(NearVec(c[0], {430, 895}));
  EXPECT_TRUE(NearVec(c[2], {530, 945}));
  EXPECT_EQ(rt->transform().position().x, 530);  // the pivot, in screen pixels
}

TEST_F(RectTransformTest, ElementsFollowTheirAnchorsWhenTheScreenChanges) {
  Canvas* canvas = MakeCanvas();
  auto* top = RectTransform::Create("Top", &canvas->transform());
  top->SetAnchors({0.5f, 1}, {0.5f, 1});
  top->SetPivot({0.5f, 1});
  top->SetSizeDelta({400, 100});
  top->SetAnchoredPosition({0, -50});
  EXPECT_FLOAT_EQ(top->GetScreenCorners()[1].y, 1870);
  // The top edge moves to 2400 - 50 = 2350. At 540 × 1200 the canvas is again 2400 units high, at
  // scale 0.5, so the edge is at 2350 / 2 = 1175 and 400 units of width cover 200 pixels.
  SetScreen(1080, 2400);
  Frame();
  EXPECT_FLOAT_EQ(top->GetScreenCorners()[1].y, 2350);
  EXPECT_TRUE(NearVec(top->anchoredPosition(), {0, -50}));
  SetScreen(540, 1200);
  Frame();
  EXPECT_FLOAT_EQ(top->GetScreenCorners()[1].y, 1175);
  EXPECT_FLOAT_EQ(top->GetScreenCorners()[2].x - top->GetScreenCorners()[1].x, 200);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  Canvas* canvas = MakeCanvas();
  auto* rt = RectTransform::Create("Panel", &canvas->transform());
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition({100, 200});
  // The canvas's pivot is its centre, so local positions are from the middle of the screen.
  EXPECT_TRUE(NearVec(rt->transform().localPosition(), {100 - 540.0f, 200 - 960.0f}));
  // Counted from the lower-left anchor instead of the middle, this is 540 - 340 = 200 and 960 -
  // 700 = 260.
  rt->transform().SetLocalPosition({-340, -700, 0});  // as a tween of localPosition would
  EXPECT_TRUE(NearVec(rt->anchoredPosition(), {200, 260}));
  // Anchor and pivot are both at the lower-left corner and the scale is 1, so screen position and
  // anchored position are the same numbers.
  rt->transform().SetPosition({10, 20, 0});  // screen pixels
  EXPECT_TRUE(NearVec(rt->anchoredPosition(), {10, 20}));
  // A later layout pass keeps the moved position.
  Frame();
  EXPECT_TRUE(NearVec(rt->anchoredPosition(), {10, 20}));
  EXPECT_TRUE(NearVec(rt->transform().position(), {10, 20}));
}

TEST_F(RectTransformTest, OffsetsEdgesAndSizesWithCurrentAnchors) {
  Canvas* canvas = MakeCanvas();
  auto* parent = RectTransform::Create("Parent", &canvas->transform());
  parent->SetSizeDelta({600, 400});
  auto* child = RectTransform::Create("Child", parent);
  // The parent covers x 240 .. 840 and y 760 .. 1160. The second pair holds the insets from right
  // and top as positive numbers, while offsetMax counts from the upper-right anchor and so is
  // negative. The size left is 600 - 10 - 30 = 560 by 400 - 20 - 40 = 340.
  child->Stretch({10, 20}, {30, 40});
  EXPECT_TRUE(NearVec(child->offsetMin(), {10, 20}));
  EXPECT_TRUE(NearVec(child->offsetMax(), {-30, -40}));
  EXPECT_FLOAT_EQ(child->rect().width, 560);
  EXPECT_FLOAT_EQ(child->rect().height, 340);
  EXPECT_TRUE(NearVec(child->GetWorldCorners()[0], {540 - 300 + 10, 960 - 200 + 20}));

  // The anchors still span the parent's 600 units, so a width of 250 is held as a size delta of
  // 250 - 600 = -350.
  child->SetSizeWithCurrentAnchors(RectAxis::horizontal, 250);
  EXPECT_FLOAT_EQ(child->rect().width, 250);
  EXPECT_FLOAT_EQ(child->sizeDelta().x, -350);

  child->SetInsetAndSizeFromParentEdge(RectEdge::right, 20, 100);
  EXPECT_FLOAT_EQ(child->GetWorldCorners()[2].x, 540 + 300 - 20);
  EXPECT_FLOAT_EQ(child->rect().width, 100);
  // The parent's top is at 1160: the child's top goes to 1155 and its bottom, 50 lower, to 1105.
  child->SetInsetAndSizeFromParentEdge(RectEdge::top, 5, 50);
  EXPECT_FLOAT_EQ(child->GetWorldCorners()[2].y, 960 + 200 - 5);
  EXPECT_FLOAT_EQ(child->GetWorldCorners()[0].y, 960 + 200 - 55);

  // Resizing the parent carries stretched children along at once.
  child->Stretch();
  parent->SetSizeDelta({800, 400});
  EXPECT_FLOAT_EQ(child->GetWorldCorners()[0].x, 140);
  EXPECT_FLOAT_EQ(child->GetWorldCorners()[2].x, 940);
}

TEST_F(RectTransformTest, ScaleAndRotationOfTheTransformShapeTheCorners) {
  Canvas* canvas = MakeCanvas();
  auto* rt = RectTransform::Create("Card", &canvas->transform());
  rt->SetSizeDelta({200, 100});
  rt->transform().SetLocalScale(2);  // a punch at its peak
  auto c = rt->GetWorldCorners();
  EXPECT_TRUE(NearVec(c[0], {340, 860}));
  EXPECT_TRUE(NearVec(c[2], {740, 1060}));
  rt->transform().SetLocalScale(1);
  rt->transform().SetLocalRotation(90);
  c = rt->GetWorldCorners();
  // A quarter turn anticlockwise takes the bottom-left offset (-100, -50) to (50, -100), which is
  // (590, 860) on screen.
  EXPECT_TRUE(NearVec(c[0], {590, 860}, 0.05f));  // bottom-left turned to the bottom-right
  // Hit testing follows the turned shape: tall now, not wide.
  EXPECT_TRUE(rt->ContainsScreenPoint({540, 1050}));
  // 90 to the right of the centre is inside the unturned card, which reaches 100, but the turned
  // one reaches only 50.
  EXPECT_FALSE(rt->ContainsScreenPoint({630, 960}));
  Vector2 local;
  // The conversion undoes the turn: 40 above the centre on screen is 40 along the card's own x
  // axis.
  ASSERT_TRUE(rt->ScreenPointToLocalPoint({540, 1000}, local));
  EXPECT_TRUE(NearVec(local, {40, 0}, 0.05f));
}

struct ScalerCase {
  int w, h;
  ScaleMode mode;
  ScreenMatchMode match;
  float weight;
  float expected;
};

TEST_F(RectTransformTest, ScalerFitsTheReferenceResolution) {
  // At 1920 × 1080 the width ratio is 1.778 and the height ratio 0.5625. Weight 0 takes the first,
  // weight 1 the second, and 0.5 must give their geometric mean, sqrt(1.778 × 0.5625) = 1, where a
  // plain average would give 1.17. Expand takes the smaller ratio, shrink the larger. At 540 × 960
  // both are 0.5, so the weight cannot matter.
  const ScalerCase cases[] = {
      {1080, 1920, ScaleMode::scaleWithScreenSize, ScreenMatchMode::matchWidthOrHeight, 0, 1},
      {540, 960, ScaleMode::scaleWithScreenSize, ScreenMatchMode::matchWidthOrHeight, 0.7f, 0.5f},
      {1920, 1080, ScaleMode::scaleWithScreenSize, ScreenMatchMode::matchWidthOrHeight, 0, 1920.0f / 1080},
      {1920, 1080, ScaleMode::scaleWithScreenSize, ScreenMatchMode::matchWidthOrHeight, 1, 1080.0f / 1920},
      {1920, 1080, ScaleMode::scaleWithScreenSize, ScreenMatchMode::matchWidthOrHeight, 0.5f, 1},
      {1920, 1080, ScaleMode::scaleWithScreenSize, ScreenMatchMode::expand, 0, 1080.0f / 1920},
      {1920, 1080, ScaleMode::scaleWithScreenSize, ScreenMatchMode::shrink, 0, 1920.0f / 1080},
      {1536, 2048, ScaleMode::scaleWithScreenSize, ScreenMatchMode::expand, 0, 2048.0f / 1920},
      {777, 555, ScaleMode::constantPixelSize, ScreenMatchMode::matchWidthOrHeight, 0, 2},
  };
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SetScreen(c.w, c.h);
    Engine::Reset();
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    scaler->screenMatchMode = c.match;
    scaler->matchWidthOrHeight = c.weight;
    // Set in each case, though only constantPixelSize may use it: the other mode must come out at
    // its ratio in spite of it.
    scaler->scaleFactor = 2;
    Frame();
    EXPECT_NEAR(canvas->scaleFactor, c.expected, 1e-4f);
    // Canvas units times scale must give back the pixels, so the canvas covers the screen in
    // either mode.
    Vector2 size = canvas->rectTransform()->size();
    EXPECT_NEAR(size.x * c.expected, c.w, 0.01f);
    EXPECT_NEAR(size.y * c.expected, c.h, 0.01f);
  }
}

TEST_F(RectTransformTest, WithoutAScalerCanvasUnitsArePixels) {
  SetScreen(720, 1280);
  Canvas* canvas = MakeCanvas(0, false);
  EXPECT_FLOAT_EQ(canvas->scaleFactor, 1);
  EXPECT_TRUE(NearVec(canvas->rectTransform()->size(), {720, 1280}));
  EXPECT_TRUE(NearVec(canvas->transform().position(), {360, 640}));
}

}  // namespace
