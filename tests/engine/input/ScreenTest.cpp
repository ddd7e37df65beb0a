/*
 * Checks the static screen state: which reported densities are believed, how a forced orientation
 * overrides the one drawn from the size, and how window points and normalized positions turn into
 * pixels. That state belongs to the class and not to an object, so what one test sets would still
 * be there for the next. The fixture therefore restores the defaults after each test, and the last
 * test checks that reset itself.
 */
#include "engine/input/Screen.h"

#include <gtest/gtest.h>

#include <limits>


using namespace engine;

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void TearDown() override { Screen::ResetToDefaults(); }
};

TEST_F(ScreenTest, UnbelievableDensitiesFallBackTo150) {
  struct Case {
    float reported, expected;
  };
  // NaN compares false with both bounds, so the range check must accept what lies inside rather
  // than reject what lies outside.
  const Case cases[] = {
      {0, 150},       // unknown
      {-96, 150},     {24.9f, 150}, {25, 25},  // the bounds themselves are believed
      {96, 96},       {460, 460},   {1000, 1000},
      {1000.5f, 150}, {std::numeric_limits<float>::infinity(), 150},
      {std::numeric_limits<float>::quiet_NaN(), 150},
  };
  for (const Case& c : cases) {
    Screen::SetDpi(c.reported);
    EXPECT_EQ(Screen::DpiOrFallback(), c.expected) << c.reported;
    EXPECT_EQ(Screen::SaneDpi(c.reported), c.expected) << c.reported;
  }
  Screen::SetDpi(24);
  EXPECT_EQ(Screen::dpi(), 24) << "the reported value itself stays readable";
}

TEST_F(ScreenTest, OrientationFollowsTheSizeUnlessForced) {
  struct Case {
    int w, h;
    ScreenOrientation forced, expected;
  };
  // The square 800 x 800 counts as portrait: landscape needs a width greater than the height.
  const Case cases[] = {
      {540, 960, ScreenOrientation::autoRotation, ScreenOrientation::portrait},
      {1920, 1080, ScreenOrientation::autoRotation, ScreenOrientation::landscapeLeft},
      {800, 800, ScreenOrientation::autoRotation, ScreenOrientation::portrait},
      {540, 960, ScreenOrientation::landscapeLeft, ScreenOrientation::landscapeLeft},
      {1920, 1080, ScreenOrientation::portraitUpsideDown, ScreenOrientation::portraitUpsideDown},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    Screen::SetOrientation(c.forced);
    EXPECT_EQ(Screen::orientation(), c.expected) << c.w << "x" << c.h;
    bool landscape = c.expected == ScreenOrientation::landscapeLeft || c.expected == ScreenOrientation::landscapeRight;
    EXPECT_EQ(Screen::isLandscape(), landscape);
  }
}

TEST_F(ScreenTest, WindowPointsAndNormalizedPositionsBecomePixelsFromTheBottomLeft) {
  Screen::SetWindowSize(400, 300, 800, 600);
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);
  // 400 x 300 points cover 800 x 600 pixels, so a point is two pixels and y flips: (100, 300)
  // gives x = 200 and y = 600 - 600 = 0. The normalized y of 0.25 gives 600 - 150 = 450.
  EXPECT_EQ(Screen::FromWindowPoint(0, 0), Vector2(0, 600));
  EXPECT_EQ(Screen::FromWindowPoint(100, 300), Vector2(200, 0));
  EXPECT_EQ(Screen::FromNormalized(0.5f, 0.25f), Vector2(400, 450));
  Screen::SetWindowSize(0, 0, 0, 0);
  EXPECT_EQ(Screen::width(), 800) << "a zero size is ignored";
}

TEST_F(ScreenTest, DefaultsMatchTheDefaultWindow) {
  // Values unlike the defaults go in first, so that the reset has something to undo.
  Screen::SetSize(10, 10);
  Screen::SetDpi(300);
  Screen::ResetToDefaults();
  EXPECT_EQ(Screen::width(), Screen::DEFAULT_WIDTH);
  EXPECT_EQ(Screen::height(), Screen::DEFAULT_HEIGHT);
  EXPECT_EQ(Screen::dpi(), 0);
  EXPECT_EQ(Screen::DpiOrFallback(), Screen::FALLBACK_DPI);
}

}  // namespace
