#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/FitToCanvasWidth.h"
#include "engine/ui/WideScreenToggle.h"
#include "engine/ui/WidescreenGameArea.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

class WideScreenTest : public UITest {
 protected:
  struct Scene {
    Canvas* canvas;
    WideScreenToggle* toggle;
    FitToCanvasWidth* fit;
    WidescreenGameArea* area;
    Image* left;
    Image* right;
    int inits = 0;
  };
  // The menu's set-up: a full-screen panel that becomes the column, a page sized to it, borders.
  void Build(Scene& s) {
    s.canvas = MakeCanvas();
    auto* scaler = s.canvas->GetComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1;  // the layout keeps its height on wide screens
    auto* panel = RectTransform::Create("Column", &s.canvas->transform());
    panel->Stretch();
    s.toggle = panel->gameObject().AddComponent<WideScreenToggle>();
    s.toggle->OnInit += [&s] { ++s.inits; };
    auto* page = RectTransform::Create("Page", panel);
    page->SetSizeDelta({500, 900});
    s.fit = page->gameObject().AddComponent<FitToCanvasWidth>();
    s.fit->autoFindWideScreenToggle = true;
    auto* areaRect = RectTransform::Create("GameArea", &s.canvas->transform());
    areaRect->Stretch();
    s.area = areaRect->gameObject().AddComponent<WidescreenGameArea>();
    s.left = Box(areaRect->transform(), {-1000, 0}, {300, 1920}, "BorderLeft");
    s.right = Box(areaRect->transform(), {1000, 0}, {300, 1920}, "BorderRight");
    s.left->SetEnabled(false);
    s.right->SetEnabled(false);
    s.area->borderLeft = s.left;
    s.area->borderRight = s.right;
  }
};

TEST_F(WideScreenTest, WideScreensGetACentredThreeByFourColumnAndBorders) {
  SetScreen(1920, 1080);
  Scene s;
  Build(s);
  Frame();
  // Canvas: 1920 × 1080 pixels at scale 1080 / 1920, so 3413.3 × 1920 units; the column is 1440 wide.
  RectTransform* column = s.toggle->rectTransform();
  EXPECT_NEAR(column->rect().width, 1440, 0.01f);
  EXPECT_NEAR(column->rect().height, 1920, 0.01f);
  Rect onScreen = column->screenRect();
  EXPECT_NEAR(onScreen.x, (1920 - 810) / 2.0f, 0.05f);
  EXPECT_NEAR(onScreen.width, 810, 0.05f);
  EXPECT_EQ(s.inits, 1);
  EXPECT_NEAR(s.fit->rectTransform()->rect().width, 1440, 0.01f);
  EXPECT_FLOAT_EQ(s.fit->rectTransform()->rect().height, 900);
  EXPECT_TRUE(s.area->gameObject().activeSelf());
  EXPECT_TRUE(s.left->enabled());
  EXPECT_TRUE(s.right->enabled());
}

TEST_F(WideScreenTest, PortraitAndExactlyThreeByFourScreensKeepTheFullWidth) {
  const int sizes[][2] = {{1080, 1920}, {768, 1024}};
  for (auto& size : sizes) {
    SCOPED_TRACE(size[0]);
    Engine::Reset();
    SetScreen(size[0], size[1]);
    Scene s;
    Build(s);
    Frame();
    EXPECT_FALSE(WideScreenToggle::IsWideScreen());
    float canvasWidth = s.canvas->rectTransform()->rect().width;
    EXPECT_NEAR(s.toggle->rectTransform()->rect().width, canvasWidth, 0.01f);
    EXPECT_NEAR(s.fit->rectTransform()->rect().width, canvasWidth, 0.01f);
    EXPECT_EQ(s.inits, 1);  // raised whether or not the screen is wide
    EXPECT_FALSE(s.area->gameObject().activeSelf());
    EXPECT_FALSE(s.left->enabled());
  }
}

TEST_F(WideScreenTest, WithoutAToggleTheElementTakesTheCanvasWidth) {
  SetScreen(540, 960);
  Canvas* canvas = MakeCanvas();
  auto* holder = RectTransform::Create("Holder", &canvas->transform());
  auto* page = RectTransform::Create("Page", holder);
  page->SetSizeDelta({10, 10});
  auto* fit = page->gameObject().AddComponent<FitToCanvasWidth>();
  Frame();
  EXPECT_NEAR(fit->rectTransform()->rect().width, 1080, 0.01f);
  EXPECT_FLOAT_EQ(fit->rectTransform()->rect().height, 10);
}

}  // namespace
