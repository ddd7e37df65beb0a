/*
 * Builds small trees of rects with layout components, runs a frame and compares the resulting
 * positions and sizes with values worked out by hand. Layout happens during the frame, so a change
 * to a group, a child or a text shows up only after the next one. Expected numbers are in screen
 * pixels, with the canvas centre at (540, 960) and y growing upwards.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
    row = RectTransform::Create("Row", &canvas->transform());
    // With anchor and pivot both at the left edge, the row starts at x = 0 whatever its width, so
    // the left edges expected of its children can be read as offsets within the row.
    row->SetAnchors({0, 0.5f}, {0, 0.5f});
    row->SetPivot({0, 0.5f});
    row->SetSizeDelta({1000, 200});  // x 0 .. 1000 on screen
  }
  // The rect starts at 80 by 80, a size that shows through when the group does not control the
  // widths. A width of -1 leaves that layout value unset.
  RectTransform* Child(RectTransform* parent, const std::string& name, float preferredWidth, float minWidth = -1,
                       float flexibleWidth = -1) {
    auto* rt = RectTransform::Create(name, parent);
    rt->SetSizeDelta({80, 80});
    auto* le = rt->gameObject().AddComponent<LayoutElement>();
    le->preferredWidth = preferredWidth;
    le->minWidth = minWidth;
    le->flexibleWidth = flexibleWidth;
    return rt;
  }
  // Corner 0 is the bottom left and corner 1 the top left, which the tests below also use for
  // bottom and top edges.
  static float Left(const RectTransform* rt) { return rt->GetWorldCorners()[0].x; }
  static float Width(const RectTransform* rt) { return rt->rect().width; }

  Canvas* canvas = nullptr;
  RectTransform* row = nullptr;
};

struct RowCase {
  const char* name;
  bool forceExpand;
  TextAnchor alignment;
  float rowWidth;
  float flexibleOfSecond;
  float lefts[3];
  float widths[3];
};

// Padding, gaps and preferred widths take 20 + 20 + 600 = 640, leaving 360 of 1000. Centring moves
// the children by half of that, expanding gives each 120, and a single flexible child takes it
// all, whatever its weight. Squeezed into 300, the children share 260: minimums take 150, and the
// remaining 110 of the 450 wanted gives the fraction 0.2444, so the first is 50 + 50 * 0.2444 =
// 62.22 wide.
TEST_F(LayoutTest, HorizontalGroupsSizeAndPlaceTheirChildren) {
  // Preferred 100, 200, 300 (min 50 each), spacing 10, left padding 20.
  const RowCase cases[] = {
      {"packed left", false, TextAnchor::upperLeft, 1000, -1, {20, 130, 340}, {100, 200, 300}},
      {"packed centre", false, TextAnchor::middleCenter, 1000, -1, {200, 310, 520}, {100, 200, 300}},
      {"expanded", true, TextAnchor::upperLeft, 1000, -1, {20, 250, 580}, {220, 320, 420}},
      {"one flexible", false, TextAnchor::upperLeft, 1000, 2, {20, 130, 700}, {100, 560, 300}},
      // Too narrow: every child between its minimum and its preferred size, by the same fraction.
      {"squeezed", false, TextAnchor::upperLeft, 300, -1, {20, 92.22f, 188.89f}, {62.22f, 86.67f, 111.11f}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test, so the scene is cleared and SetUp makes a new canvas and row;
    // otherwise groups and children of the previous case would pile up.
    Engine::Reset();
    SetUp();
    row->SetSizeDelta({c.rowWidth, 200});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->padding.left = 20;
    group->spacing = 10;
    group->childControlWidth = true;
    group->childForceExpandWidth = c.forceExpand;
    group->childAlignment = c.alignment;
    RectTransform* kids[3] = {Child(row, "a", 100, 50), Child(row, "b", 200, 50, c.flexibleOfSecond),
                              Child(row, "c", 300, 50)};
    Frame();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(Left(kids[i]), c.lefts[i], 0.05f) << i;
      EXPECT_NEAR(Width(kids[i]), c.widths[i], 0.05f) << i;
    }
  }
}

TEST_F(LayoutTest, GroupsSkipInactiveAndIgnoredChildrenAndKeepUncontrolledSizes) {
  auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  group->spacing = 10;
  RectTransform* a = Child(row, "a", 100);
  RectTransform* hidden = Child(row, "hidden", 100);
  hidden->gameObject().SetActive(false);
  RectTransform* ignored = Child(row, "ignored", 100);
  ignored->GetComponent<LayoutElement>()->ignoreLayout = true;
  ignored->SetAnchoredPosition({0, 0});
  RectTransform* b = Child(row, "b", 100);
  Frame();
  // Not controlling widths: each keeps its own 80.
  EXPECT_FLOAT_EQ(Left(a), 0);
  EXPECT_FLOAT_EQ(Width(a), 80);
  // One child of 80 and one gap of 10 come before b; counting the hidden or the ignored child as
  // well would push it to 180.
  EXPECT_FLOAT_EQ(Left(b), 90);
  EXPECT_FLOAT_EQ(Left(ignored), 500 - 40);  // left where it was put: the middle of the row
  // The other axis: aligned in the row's height unless controlled.
  group->childAlignment = TextAnchor::lowerLeft;
  Frame();
  // The row is 200 high and centred on 960, so its bottom is at 860.
  EXPECT_FLOAT_EQ(a->GetWorldCorners()[0].y, 960 - 100);
  group->childControlHeight = true;
  group->childForceExpandHeight = true;
  Frame();
  EXPECT_FLOAT_EQ(a->rect().height, 200);
}

TEST_F(LayoutTest, VerticalGroupsStackFromTheTopAndFittersWrapThem) {
  auto* column = RectTransform::Create("Column", &canvas->transform());
  column->SetSizeDelta({600, 100});
  column->SetAnchors({0.5f, 1}, {0.5f, 1});
  column->SetPivot({0.5f, 1});
  // The pivot is at the top edge, so when the fitter changes the height the column grows downwards
  // and its top stays at 1820.
  column->SetAnchoredPosition({0, -100});  // top at 1820
  auto* group = column->gameObject().AddComponent<VerticalLayoutGroup>();
  // In the order left, right, top, bottom: the height below adds 20 and 30, and the preferred
  // width is 10 + 300 + 10 = 320, from the widest child.
  group->padding = {10, 10, 20, 30};
  group->spacing = 5;
  group->childAlignment = TextAnchor::upperCenter;
  group->childForceExpandHeight = false;
  group->childForceExpandWidth = false;
  auto* first = RectTransform::Create("First", column);
  first->SetSizeDelta({200, 100});
  auto* second = RectTransform::Create("Second", column);
  second->SetSizeDelta({300, 50});
  auto* fitter = column->gameObject().AddComponent<ContentSizeFitter>();
  fitter->verticalFit = FitMode::preferredSize;
  Frame();
  EXPECT_FLOAT_EQ(column->rect().height, 20 + 100 + 5 + 50 + 30);
  EXPECT_FLOAT_EQ(first->GetWorldCorners()[1].y, 1820 - 20);
  EXPECT_FLOAT_EQ(second->GetWorldCorners()[1].y, 1820 - 125);
  EXPECT_FLOAT_EQ(first->GetWorldCorners()[0].x, 540 - 100);  // centred across
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(*column, RectAxis::horizontal), 320);
  // A third child grows the column on the next pass.
  auto* third = RectTransform::Create("Third", column);
  third->SetSizeDelta({100, 40});
  Frame();
  // The earlier 205 plus another gap of 5 and the new child's 40.
  EXPECT_FLOAT_EQ(column->rect().height, 250);
}

TEST_F(LayoutTest, TextsAskForTheirSizeAndGroupsNest) {
  auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
  group->childControlWidth = true;
  group->childForceExpandWidth = false;
  group->spacing = 20;
  auto* shortText = RectTransform::Create("Short", row)->gameObject().AddComponent<Text>();
  shortText->SetText("Go");
  shortText->fontSize = 60;
  auto* longText = RectTransform::Create("Long", row)->gameObject().AddComponent<Text>();
  longText->SetText("Go go go go");
  longText->fontSize = 60;
  Frame();
  float w1 = shortText->rectTransform()->rect().width, w2 = longText->rectTransform()->rect().width;
  // Text widths depend on the font, so these are bounds rather than exact sizes.
  EXPECT_GT(w1, 40);
  EXPECT_GT(w2, w1 * 3);
  EXPECT_NEAR(Left(longText->rectTransform()), w1 + 20, 0.05f);
  // A text with a fitter takes its own size; wrapping makes it taller when narrow.
  auto* label = RectTransform::Create("Label", &canvas->transform())->gameObject().AddComponent<Text>();
  label->SetText("A rather long label that wraps");
  label->fontSize = 50;
  auto* fit = label->gameObject().AddComponent<ContentSizeFitter>();
  fit->horizontalFit = FitMode::preferredSize;
  fit->verticalFit = FitMode::preferredSize;
  Frame();
  float oneLine = label->rectTransform()->rect().height;
  EXPECT_GT(label->rectTransform()->rect().width, 500);
  fit->horizontalFit = FitMode::unconstrained;
  // The width of 300 now stands because the horizontal fit is off, while the height of 10 is
  // replaced by the vertical fit.
  label->rectTransform()->SetSizeDelta({300, 10});
  Frame();
  EXPECT_GT(label->rectTransform()->rect().height, oneLine * 2.5f);
}

}  // namespace
