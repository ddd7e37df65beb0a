/*
 * Draws UI trees into a picture, or into a PNG that is loaded back, and checks the colours of
 * chosen pixels. The first fixture pairs a 200 × 200 screen with an unscaled canvas, so canvas
 * units and pixels agree and a default square covers 50 .. 150 both ways. Its tests change an
 * image, a group, a mask or a text and look at points on either side of an edge, or measure the
 * text. The last fixture builds a whole panel at two resolutions and samples the same canvas
 * positions in both; there the order is reset, screen size, build, one frame, then the shot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UITestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/Typesetter.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::ui;

namespace {

using UIImage = engine::ui::Image;
using Picture = engine::Image;

// Pixels of a 200 × 200 output, one canvas unit each, black where nothing is drawn.
class UIRenderTest : public UITest {
 protected:
  // The base set-up runs first, and the screen size is set before the canvas is made, so the
  // canvas starts out at 200 × 200.
  void SetUp() override {
    UITest::SetUp();
    SetScreen(200, 200);
    canvas = MakeCanvas(0, false);
  }
  // The pixel at a screen point (origin bottom-left).
  static Color32 At(const Picture& p, float x, float y) {
    // Picture rows run from the top down, screen y from the bottom up: in a 200-high picture y 0
    // is row 199 and y 199 is row 0.
    return p.GetPixel(static_cast<int>(x), p.height() - 1 - static_cast<int>(y));
  }
  // The bounds leave a little room for rounding. A half-faded red, about 128, is neither black nor
  // red here, so a partly covered pixel passes neither check.
  static bool IsBlack(Color32 c) { return c.r < 8 && c.g < 8 && c.b < 8; }
  static bool IsRed(Color32 c) { return c.r > 240 && c.g < 15 && c.b < 15; }
  UIImage* Square(Vector2 size = {100, 100}, Color color = {1, 0, 0, 1}) {
    return Box(canvas->transform(), {0, 0}, size, "Square", color);
  }
  // Set in SetUp for each test; a test that needs another canvas makes it beside this one.
  Canvas* canvas = nullptr;
};

TEST_F(UIRenderTest, SimpleImagesFillTheirRectangle) {
  Square();
  Picture p = Graphics::RenderToImage();
  EXPECT_TRUE(IsRed(At(p, 100, 100)));
  // The points lie one or two units on either side of the edges at 50 and 150, so a square shifted
  // by two pixels would fail.
  EXPECT_TRUE(IsRed(At(p, 51, 51)));
  EXPECT_TRUE(IsRed(At(p, 149, 149)));
  EXPECT_TRUE(IsBlack(At(p, 48, 100)));
  EXPECT_TRUE(IsBlack(At(p, 100, 151)));
}

struct FillCase {
  const char* name;
  FillMethod method;
  // Where the fill starts, read according to the method: for horizontal 0 is the left and 1 the
  // right, for vertical 0 is the bottom and 1 the top, and for radial360 0 is the bottom, 1 the
  // right and 2 the top.
  int origin;
  bool clockwise;
  float amount;
  Vector2 filled[2];  // points that show
  Vector2 empty[2];   // points that do not
};

TEST_F(UIRenderTest, FilledImagesShowTheirFillAmount) {
  // The square spans 50 .. 150 both ways; its quadrants are around (75 | 125, 75 | 125).
  const FillCase cases[] = {
      {"left half", FillMethod::horizontal, 0, true, 0.5f, {{60, 100}, {95, 60}}, {{105, 100}, {140, 140}}},
      {"right quarter", FillMethod::horizontal, 1, true, 0.25f, {{140, 100}, {130, 60}}, {{120, 100}, {60, 60}}},
      {"bottom half", FillMethod::vertical, 0, true, 0.5f, {{100, 60}, {60, 95}}, {{100, 105}, {60, 140}}},
      {"top fifth", FillMethod::vertical, 1, true, 0.2f, {{100, 145}, {60, 135}}, {{100, 125}, {60, 60}}},
      {"pie from the top, clockwise", FillMethod::radial360, 2, true, 0.25f, {{125, 125}, {140, 110}},
       {{75, 125}, {125, 75}}},
      {"pie from the top, anticlockwise", FillMethod::radial360, 2, false, 0.25f, {{75, 125}, {60, 110}},
       {{125, 125}, {75, 75}}},
      {"three quarters from the bottom", FillMethod::radial360, 0, true, 0.75f, {{75, 75}, {75, 125}},
       {{125, 75}, {140, 60}}},
      {"nearly all", FillMethod::radial360, 1, true, 0.98f, {{75, 75}, {125, 125}}, {{148, 101}, {148, 101}}},
  };
  UIImage* img = Square();
  img->type = ImageType::filled;
  // A right quarter covers x 125 .. 150, so 130 shows and 120 does not; a top fifth covers y 130
  // .. 150. Three quarters clockwise from the bottom pass through the left and the top and leave
  // the lower-right quadrant empty. At 0.98 from the right, the missing 2 % is a wedge of 7.2
  // degrees just above the horizontal, where (148, 101) lies.
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One image serves all the cases, so each sets all four fill values and nothing carries over
    // from the case before.
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->SetFillAmount(c.amount);
    Picture p = Graphics::RenderToImage();
    for (Vector2 f : c.filled) EXPECT_TRUE(IsRed(At(p, f.x, f.y))) << f.x << "," << f.y;
    for (Vector2 e : c.empty) EXPECT_TRUE(IsBlack(At(p, e.x, e.y))) << e.x << "," << e.y;
  }
  // The radial settings of the last case still hold: at zero the wedge must vanish, centre
  // included.
  img->SetFillAmount(0);
  EXPECT_TRUE(IsBlack(At(Graphics::RenderToImage(), 100, 100)));
  img->SetFillAmount(7);  // clamped to a full fill
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
}

TEST_F(UIRenderTest, SlicedImagesKeepTheirCornersAndPreserveAspectKeepsTheShape) {
  UIImage* img = Square({120, 80});
  img->sprite = DefaultControls::RoundedSprite(30);
  img->type = ImageType::sliced;
  Picture p = Graphics::RenderToImage();  // x 40 .. 160, y 60 .. 140
  // The corner's curve has its centre at (70, 90). (41, 61) is 41 units away from it, beyond the
  // radius of 30, while (50, 70) is 28.3 away and shows.
  EXPECT_TRUE(IsBlack(At(p, 41, 61)));    // the rounded corner is cut away
  EXPECT_TRUE(IsRed(At(p, 100, 100)));
  EXPECT_TRUE(IsRed(At(p, 41, 100)));     // straight edges reach the rectangle
  EXPECT_TRUE(IsRed(At(p, 100, 139)));
  EXPECT_TRUE(IsRed(At(p, 50, 70)));      // 30 units of corner: (50, 70) is inside the curve
  // A 2:1 picture kept in shape in a square: bands above and below stay empty.
  img->rectTransform()->SetSizeDelta({100, 100});
  img->type = ImageType::simple;
  // The sprite is white, so the red comes from the image's own colour. Two by one units fitted
  // into 100 × 100 give 100 × 50, from y 75 to 125: 77 is inside, 70 and 130 are in the bands.
  img->sprite = ProceduralSprites::SolidColor(Color::white(), {2, 1}, 8);
  img->preserveAspect = true;
  p = Graphics::RenderToImage();
  EXPECT_TRUE(IsRed(At(p, 100, 100)));
  EXPECT_TRUE(IsRed(At(p, 55, 77)));
  EXPECT_TRUE(IsBlack(At(p, 100, 70)));
  EXPECT_TRUE(IsBlack(At(p, 100, 130)));
  img->SetNativeSize();
  EXPECT_TRUE(NearVec(img->rectTransform()->size(), {200, 100}));  // two by one units at 100 canvas units each
}

TEST_F(UIRenderTest, CanvasGroupsFadeAndCanvasesDrawInSortingOrder) {
  UIImage* white = Square({100, 100}, Color::white());
  auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
  // White at alpha 0.5 over black gives 255 × 0.5, about 128. Groups multiply down the tree: with
  // a second 0.5 on the square itself, 255 × 0.25 is about 64.
  group->alpha = 0.5f;
  EXPECT_NEAR(At(Graphics::RenderToImage(), 100, 100).r, 128, 2);
  white->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  EXPECT_NEAR(At(Graphics::RenderToImage(), 100, 100).r, 64, 2);
  // Both groups go back to full alpha, as the sorting checks below need solid colours.
  group->alpha = 1;
  white->GetComponent<CanvasGroup>()->alpha = 1;

  Canvas* front = MakeCanvas(1, false, "Front");
  // Green covers x 70 .. 170 and white 50 .. 150, so x 60 is white alone, 100 is both and 160 is
  // green alone. White has a full green channel too, so at 100 it is the red channel that tells
  // which one is on top.
  Box(front->transform(), {20, 0}, {100, 100}, "Green", {0, 1, 0, 1});
  Picture p = Graphics::RenderToImage();
  EXPECT_TRUE(At(p, 100, 100).g > 240 && At(p, 100, 100).r < 10);
  EXPECT_TRUE(At(p, 60, 100).r > 240);
  // This puts it behind the fixture's canvas, which has order 0.
  front->sortingOrder = -1;
  p = Graphics::RenderToImage();
  EXPECT_TRUE(At(p, 100, 100).r > 240 && At(p, 100, 100).g > 240);  // white over green
  EXPECT_TRUE(At(p, 160, 100).g > 240 && At(p, 160, 100).r < 10);
  front->SetEnabled(false);
  EXPECT_TRUE(IsBlack(At(Graphics::RenderToImage(), 160, 100)));
}

TEST_F(UIRenderTest, UIDrawsOverTheWorld) {
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->backgroundColor = Color::FromRGB(0x204080);
  Square();
  Picture p = Graphics::RenderToImage();
  EXPECT_TRUE(IsRed(At(p, 100, 100)));
  // (10, 10) is outside the square, so the camera's background must come through there unchanged,
  // to the exact value.
  EXPECT_EQ(At(p, 10, 10), (Color32{0x20, 0x40, 0x80, 255}));
}

TEST_F(UIRenderTest, TransitionTintsColourTheTargetGraphic) {
  UIImage* img = Square({100, 100}, Color::white());
  auto* button = img->gameObject().AddComponent<Button>();
  button->colors.disabledColor = {1, 0, 0, 1};
  // The picture is taken without running a frame, so the tint must not need time to fade in. The
  // image itself is white, so the red can only come from the disabled colour.
  button->colors.fadeDuration = 0;
  button->SetInteractable(false);
  EXPECT_TRUE(IsRed(At(Graphics::RenderToImage(), 100, 100)));
}

// Checked when compiling: images and texts can have their colour tweened, and images their fill.
// The test below runs tweens on an image only, so for Text this line is the check.
static_assert(ColorTweenable<UIImage> && ColorTweenable<Text> && FillTweenable<UIImage>);

TEST_F(UIRenderTest, TweensDriveImageFillsAndColours) {
  UIImage* img = Square({100, 100}, Color::white());
  img->type = ImageType::filled;
  img->fillMethod = FillMethod::horizontal;
  img->SetFillAmount(0);
  Tween::FillAmount(*img, 1, 0.2f).SetEase(Ease::Linear);
  Tween::Fade(*img, 0, 0.2f).SetEase(Ease::Linear);
  // Half of the 0.2 s has passed, so both linear tweens stand at 0.5. One frame is a twelfth of
  // the run, about 0.083, so the tolerance of 0.03 catches a tween that is a frame early or late.
  Frames(6);  // 0.1 s
  EXPECT_NEAR(img->fillAmount(), 0.5f, 0.03f);
  EXPECT_NEAR(img->color().a, 0.5f, 0.03f);
  // Sixteen frames in all, about 0.27 s, are past the end, so the fill must have stopped at its
  // target.
  Frames(10);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  EXPECT_TRUE(IsBlack(At(Graphics::RenderToImage(), 100, 100)));  // faded out
}

TEST_F(UIRenderTest, RectMasksClipWhatTheyHold) {
  auto* viewport = RectTransform::Create("Viewport", &canvas->transform());
  viewport->SetSizeDelta({100, 100});
  viewport->gameObject().AddComponent<RectMask2D>();
  // The content covers x 20 .. 180 and y 90 .. 190, the viewport 50 .. 150 both ways. Both black
  // points lie inside the content, so only the mask can have removed them.
  Box(viewport->transform(), {0, 40}, {160, 100}, "Content", {1, 0, 0, 1});
  Picture p = Graphics::RenderToImage();
  EXPECT_TRUE(IsRed(At(p, 100, 140)));
  EXPECT_TRUE(IsBlack(At(p, 100, 160)));  // above the viewport
  EXPECT_TRUE(IsBlack(At(p, 40, 120)));   // beside it
}

TEST_F(UIRenderTest, TextInksInsideItsRectangle) {
  auto* rt = RectTransform::Create("Title", &canvas->transform());
  rt->SetSizeDelta({180, 60});
  auto* text = rt->gameObject().AddComponent<Text>();
  text->SetText("Mulloop <color=#FF0000>!</color>");
  text->fontSize = 36;
  text->SetColor(Color::white());
  Picture p = Graphics::RenderToImage();
  int inside = 0, outside = 0, red = 0;
  // Rows are counted from the top here, without At: the 180 × 60 box is centred, so y 70 .. 130 is
  // the same band either way.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      Color32 c = p.GetPixel(x, y);
      if (IsBlack(c)) continue;
      bool in = x >= 10 && x < 190 && y >= 70 && y < 130;
      (in ? inside : outside)++;
      // The tag colours just the exclamation mark, so a few red pixels are enough to show that it
      // was taken as markup.
      red += c.r > 200 && c.g < 60;
    }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(red, 5);
  // Best fit shrinks a long text until it fits its box.
  text->SetText("A much longer title than fits");
  // The size may now go from 8 to 60, so a result below 36 comes from fitting and not from the
  // upper limit. Measured at the box's width of 180, the text must stay within 180 × 60, give or
  // take half a unit.
  text->bestFit = true;
  text->minFontSize = 8;
  text->maxFontSize = 60;
  EXPECT_LT(text->currentFontSize(), 36);
  EXPECT_GE(text->currentFontSize(), 8);
  Vector2 m = text->Measure(180);
  EXPECT_LE(m.x, 180.5f);
  EXPECT_LE(m.y, 60.5f);
}

// The larger-text setting grows a text as far as its box holds it: never below its own size, never
// splitting a word, and all the way where there is room; layouts are asked for the whole growth.
TEST_F(UIRenderTest, LargerTextGrowsWithinItsBox) {
  struct Case {
    const char* text;
    Vector2 box;
    float scale;
    // Bounds for the size that comes out. 36 × 1.5 = 54 is the whole growth; 36.1 .. 53.9 asks for
    // some growth but not all of it.
    float atLeast, atMost;
  };
  const Case cases[] = {
      {"Levels", {800, 200}, 1.5f, 54, 54},       // room: the whole growth
      {"Levels", {800, 200}, 1.0f, 36, 36},       // no growth asked
      {"Mulloop", {190, 200}, 1.5f, 36.1f, 53.9f},   // one word: shrinks until it stays whole
      {"Click a level, drag for more worlds", {700, 60}, 1.5f, 36.1f, 53.9f},  // one line high
      {"Tiny", {20, 20}, 1.5f, 36, 36},           // too small already: its own size, no less
  };
  GameObject::Create("Camera")->AddComponent<Camera>();
  // Hides the fixture's canvas of the same name: the texts below hang on this one, and its scale
  // factor is used to measure them.
  Canvas* canvas = DefaultControls::CreateCanvas("Menu");
  for (const Case& c : cases) {
    // The scale is static, shared by all texts, and is set before the text of the case is made.
    Text::sizeScale = c.scale;
    Text* text = DefaultControls::CreateText(&canvas->transform(), c.text, 36);
    text->rectTransform()->SetSizeDelta(c.box);
    float size = text->currentFontSize();
    EXPECT_GE(size, c.atLeast) << c.text << " at " << c.scale;
    EXPECT_LE(size, c.atMost) << c.text << " at " << c.scale;
    // Picks the three cases that grow; the other two have an upper bound of 36.
    if (c.atMost > 36 && c.box.x > 100) {  // as drawn, at the screen's pixels per canvas unit
      float ppu = canvas->scaleFactor;
      Vector2 m = Typesetter::Measure(c.text, text->style(), c.box.x, ppu);
      // The slack is half a screen pixel, turned into canvas units by dividing by the pixels per
      // unit.
      EXPECT_LE(m.x, c.box.x + 0.5f / ppu) << c.text;
      EXPECT_LE(m.y, c.box.y + 0.5f / ppu) << c.text;
    }
    // A layout sizing the text is asked for its whole growth, whatever box it has now.
    float preferred = text->GetPreferredWidth();
    // The preferred width was read while the text still had its small box. In this large box the
    // text reaches its whole size, and the earlier answer must match the width it has now: for
    // "Mulloop" the width at 54, not at the size that fitted 190.
    text->rectTransform()->SetSizeDelta({4000, 4000});
    EXPECT_NEAR(text->currentFontSize(), 36 * c.scale, 0.01f);
    EXPECT_NEAR(preferred, text->Measure(0).x, 0.5f) << c.text;
  }
  // Back to the plain size, or tests that run later in the same process would get larger texts.
  // The checks above are EXPECTs, which do not leave the function, so this line is reached even
  // when one fails.
  Text::sizeScale = 1;
}

// The look players get: a panel with a picture, a title, a button and a slider.
class PanelScreenshotTest : public UITest {
 protected:
  // Handles on the parts of one built panel; the test uses the title and the button to find where
  // their letters should be.
  struct Panel {
    UIImage* panel;
    UIImage* picture;
    Text* title;
    Button* button;
    Slider* slider;
    Toggle* toggle;
  };
  // Anchored positions count from the middle of the panel, at (540, 960) on the canvas, so the
  // title stands at y 1460 and the button at 490. The samples in the test below repeat these
  // figures: a part moved here needs its samples moved too.
  static Panel Build() {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::FromRGB(0x3B5BA5);
    Canvas* canvas = DefaultControls::CreateCanvas("Menu");
    DefaultControls::CreateEventSystem();
    Panel p{};
    p.panel = DefaultControls::CreatePanel(&canvas->transform(), {880, 1300});
    Transform& panel = p.panel->transform();
    p.title = DefaultControls::CreateText(&panel, "Settings", 84);
    p.title->bold = true;
    p.title->rectTransform()->SetSizeDelta({760, 130});
    p.title->rectTransform()->SetAnchoredPosition({0, 500});
    // A round badge with a progress ring around it.
    p.picture = DefaultControls::CreateImage(&panel, DefaultControls::DiscSprite(), {300, 300},
                                             DefaultControls::TRACK);
    p.picture->rectTransform()->SetAnchoredPosition({0, 225});
    UIImage* ring = DefaultControls::CreateImage(&p.picture->transform(), DefaultControls::DiscSprite(), {300, 300},
                                                 DefaultControls::FILL);
    // The ring is a disc filled for 0.7 of a turn, 252 degrees from the top, over the
    // track-coloured badge. The smaller disc made next is a later sibling, so it is drawn on top
    // and leaves only a band from radius 115 to 150 in view.
    ring->type = ImageType::filled;
    ring->fillOrigin = static_cast<int>(Origin360::top);
    ring->SetFillAmount(0.7f);
    UIImage* inner = DefaultControls::CreateImage(&p.picture->transform(), DefaultControls::DiscSprite(), {230, 230},
                                                  DefaultControls::PANEL);
    (void)inner;
    Text* percent = DefaultControls::CreateText(&p.picture->transform(), "70<size=40>%</size>", 76);
    percent->bold = true;
    percent->rectTransform()->SetSizeDelta({220, 120});
    Text* caption = DefaultControls::CreateText(&panel, "Music", 52, DefaultControls::MUTED_INK);
    caption->alignH = TextAlignH::left;
    caption->rectTransform()->SetSizeDelta({680, 80});
    caption->rectTransform()->SetAnchoredPosition({0, -30});
    p.slider = DefaultControls::CreateSlider(&panel);
    p.slider->rectTransform()->SetAnchoredPosition({0, -120});
    p.slider->SetValue(65);
    p.toggle = DefaultControls::CreateToggle(&panel, "Vibration", {680, 110});
    p.toggle->rectTransform()->SetAnchoredPosition({0, -265});
    // Switched on so that the check shows, as the "toggle check" sample expects its colour.
    p.toggle->SetIsOn(true);
    p.button = DefaultControls::CreateButton(&panel, "Play");
    p.button->rectTransform()->SetAnchoredPosition({0, -470});
    return p;
  }
  static void KeepForViewing(const Picture& picture, const std::string& name) {
    // Developers who want to look at the pictures name a folder for them.
    if (const char* dir = std::getenv("MULLOOP_SCREENSHOT_DIR"))
      picture.SavePNG((std::filesystem::path(dir) / name).string());
  }
};

TEST_F(PanelScreenshotTest, ThePanelLooksTheSameAtTwoResolutions) {
  struct Sample {
    const char* what;
    Vector2 canvas;  // reference-layout position, from the bottom-left of the 1080 × 1920 canvas
    Color expected;
  };
  // The ring samples are 126 units from the badge's centre, within its visible band. Clockwise
  // from the top, (120, 40) is at 72 degrees, inside the 252 that are filled, and (-120, 40) at
  // 288, past them. The toggle is 680 wide, so its left edge is at 540 - 340 = 200 and its two
  // samples lie 44 and 8 units in.
  const Sample samples[] = {
      {"panel", {540 - 380, 960 + 300}, DefaultControls::PANEL},
      {"button face", {540 - 220, 960 - 470}, DefaultControls::ACCENT},
      {"button lip", {540, 960 - 470 - 86}, DefaultControls::ACCENT_DARK},
      {"toggle check", {540 - 340 + 44, 960 - 265}, DefaultControls::FILL},
      {"toggle box", {540 - 340 + 8, 960 - 265}, DefaultControls::TRACK},
      {"slider fill", {540 - 200, 960 - 120}, DefaultControls::FILL},
      {"slider track", {540 + 290, 960 - 120}, DefaultControls::TRACK},
      {"ring filled", {540 + 120, 960 + 225 + 40}, DefaultControls::FILL},
      {"ring empty", {540 - 120, 960 + 225 + 40}, DefaultControls::TRACK},
      {"background", {40, 40}, Color::FromRGB(0x3B5BA5)},
  };
  TempDir dir("ui-shot");
  const int sizes[][2] = {{540, 960}, {1080, 1920}};
  for (auto& size : sizes) {
    SCOPED_TRACE(size[0]);
    Engine::Reset();
    SetScreen(size[0], size[1]);
    Panel p = Build();
    Frame();
    std::string file = "panel-" + std::to_string(size[0]) + ".png";
    // The picture goes out as a PNG and is loaded again, so saving and loading are tested along
    // with the drawing. These are ASSERTs because the lines below dereference the loaded picture.
    ASSERT_TRUE(Graphics::SaveScreenshot((dir.path() / file).string()));
    auto picture = Picture::Load((dir.path() / file).string());
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width(), size[0]);
    KeepForViewing(*picture, file);
    float s = size[0] / 1080.0f;
    for (const Sample& sample : samples) {
      // At the small size s is 0.5, so the panel sample (160, 1260) becomes x 80, y 630, which is
      // row 960 - 1 - 630 = 329.
      Color32 got = picture->GetPixel(static_cast<int>(sample.canvas.x * s),
                                      size[1] - 1 - static_cast<int>(sample.canvas.y * s));
      Color32 want = Color32::From(sample.expected);
      EXPECT_NEAR(got.r, want.r, 6) << sample.what;
      EXPECT_NEAR(got.g, want.g, 6) << sample.what;
      EXPECT_NEAR(got.b, want.b, 6) << sample.what;
    }
    // The title and the button's label ink dark and white where they stand.
    Rect label = p.button->GetComponentInChildren<Text>()->rectTransform()->screenRect();
    // Only near-white pixels count, so the blended edges of the letters are left out.
    int white = 0;
    for (int y = static_cast<int>(label.y); y < label.y + label.height; ++y)
      for (int x = static_cast<int>(label.x); x < label.x + label.width; ++x) {
        Color32 c = picture->GetPixel(x, size[1] - 1 - y);
        white += c.r > 245 && c.g > 245 && c.b > 245;
      }
    // Ink grows with the area, so the least count does too: 150 pixels at a width of 1080 and 150
    // × 0.25 = 37.5 at 540.
    EXPECT_GT(white, 150 * s * s);
    Rect title = p.title->rectTransform()->screenRect();
    int ink = 0;
    for (int y = static_cast<int>(title.y); y < title.y + title.height; ++y)
      for (int x = static_cast<int>(title.x); x < title.x + title.width; ++x)
        ink += picture->GetPixel(x, size[1] - 1 - y).r < 100;
    // The title is dark, so its ink is counted by a low red channel; at half size 500 × 0.25 = 125
    // pixels must be passed.
    EXPECT_GT(ink, 500 * s * s);
  }
}

}  // namespace
