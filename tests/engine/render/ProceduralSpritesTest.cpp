/*
 * Makes sprites with the procedural factories and checks them by reading single pixels back from
 * the texture image, along with the world size, border and filter mode that go with them. World
 * size is pixels divided by pixels per unit, so a wrong scale shows up even when the image looks
 * right. No camera or back end takes part. One test changes a static resolution factor and puts it
 * back before it checks anything.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"

using namespace engine;

namespace {

TEST(ProceduralSpritesTest, CirclesAreOpaqueInsideClearOutsideAndSmoothAtTheRim) {
  ShapeStyle style;
  style.fill = {1, 0.5f, 0, 1};
  style.pixelsPerUnit = 40;
  auto s = ProceduralSprites::Circle(1, style);
  ASSERT_NE(s, nullptr);
  const Image& img = s->texture()->image();
  ASSERT_EQ(img.width(), 40);
  EXPECT_EQ(s->size(), (Vector2{1, 1}));
  EXPECT_EQ(img.GetPixel(20, 20), Color32::From(style.fill));
  EXPECT_EQ(img.GetPixel(0, 0).a, 0);
  EXPECT_EQ(img.GetPixel(0, 0).r, 255);  // transparent pixels keep the edge colour for filtering
  // Along a row through the middle, alpha rises from 0 to 255 over about a pixel: antialiased.
  int partial = 0;
  // Only the left half of the row is walked, so the rim is crossed once and not twice.
  for (int x = 0; x < 20; ++x) {
    int a = img.GetPixel(x, 20).a;
    if (a > 0 && a < 255) ++partial;
  }
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 2);
  // The whole rim is a ring about one pixel wide of partly covered pixels.
  int rim = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      int a = img.GetPixel(x, y).a;
      if (a > 0 && a < 255) ++rim;
    }
  // A radius of 20 pixels gives a circumference of about 125.7, so the ring must hold between 88
  // and 188 pixels.
  EXPECT_GT(rim, 2 * PI * 20 * 0.7f);
  EXPECT_LT(rim, 2 * PI * 20 * 1.5f);
}

TEST(ProceduralSpritesTest, RoundedRectanglesHaveRoundCornersOutlinesAndSliceBorders) {
  ShapeStyle style;
  style.pixelsPerUnit = 10;
  style.outline = {0, 0, 0, 1};
  style.outlineWidth = 0.2f;
  auto s = ProceduralSprites::RoundedRectangle({4, 2}, 0.5f, style);
  ASSERT_NE(s, nullptr);
  const Image& img = s->texture()->image();
  EXPECT_EQ(img.width(), 40);
  EXPECT_EQ(img.height(), 20);
  EXPECT_EQ(img.GetPixel(0, 0).a, 0);                              // the corner is cut
  EXPECT_EQ(img.GetPixel(20, 0).a, 255);                           // the straight edge is not
  EXPECT_EQ(img.GetPixel(20, 0), (Color32{0, 0, 0, 255}));         // outline
  EXPECT_EQ(img.GetPixel(20, 10), (Color32{255, 255, 255, 255}));  // fill
  // A corner radius of 0.5 units at 10 pixels per unit is 5 pixels, and the slice border has to
  // match it on all four sides.
  EXPECT_EQ(s->border(), (SpriteBorder{5, 5, 5, 5}));
}

TEST(ProceduralSpritesTest, ShapesFollowTheResolutionFactor) {
  SpriteCache::resolutionFactor = 2;
  auto s = ProceduralSprites::Circle(1, {});
  // The factor is static: left at 2, it would double the pixels of shapes made by later tests.
  SpriteCache::resolutionFactor = 1;
  EXPECT_EQ(s->texture()->width(), 200);
  EXPECT_EQ(s->size(), (Vector2{1, 1}));
}

TEST(ProceduralSpritesTest, PixelBuffersBecomeSpritesAndBadOnesAreRefused) {
  auto s = ProceduralSprites::FromPixels(1, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 2, {0, 0}, FilterMode::point);
  ASSERT_NE(s, nullptr);
  // The second row starts at byte 4 of the buffer, hence 5, 6, 7, 8.
  EXPECT_EQ(s->texture()->image().GetPixel(0, 1), (Color32{5, 6, 7, 8}));
  // At 2 pixels per unit, 1 × 2 pixels come to 0.5 × 1 units.
  EXPECT_EQ(s->size(), (Vector2{0.5f, 1}));
  EXPECT_EQ(s->texture()->filterMode, FilterMode::point);
  LogCapture log;
  EXPECT_EQ(ProceduralSprites::FromPixels(2, 2, {1, 2, 3}), nullptr);
  EXPECT_EQ(ProceduralSprites::RoundedRectangle({0, 1}, 0.1f), nullptr);
  // One error for the buffer that is too short (3 bytes where 2 × 2 pixels need 16) and one for
  // the zero width.
  EXPECT_EQ(log.Count(LogLevel::error), 2u);
}

TEST(ProceduralSpritesTest, SolidColourAndSoftDot) {
  auto solid = ProceduralSprites::SolidColor({0, 1, 0, 1}, {2, 1});
  EXPECT_EQ(solid->size(), (Vector2{2, 1}));
  EXPECT_EQ(solid->texture()->image().GetPixel(3, 3), (Color32{0, 255, 0, 255}));
  auto dot = ProceduralSprites::SoftDot(32);
  const Image& img = dot->texture()->image();
  EXPECT_GT(img.GetPixel(16, 16).a, 240);
  EXPECT_GT(img.GetPixel(16, 16).a, img.GetPixel(24, 16).a);
  EXPECT_EQ(img.GetPixel(0, 0).a, 0);
  EXPECT_EQ(dot->size(), (Vector2{1, 1}));
}

}  // namespace
