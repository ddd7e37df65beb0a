#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(ImageTest, PngRoundTripKeepsEveryPixel) {
  TempDir dir("image");
  Image img(3, 2);
  img.SetPixel(0, 0, {255, 0, 0, 255});
  img.SetPixel(2, 1, {10, 20, 30, 128});
  std::string path = (dir.path() / "out.png").string();
  ASSERT_TRUE(img.SavePNG(path));
  auto back = Image::Load(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->bytes(), img.bytes());
  EXPECT_FALSE(Image::Load((dir.path() / "missing.png").string()).has_value());
  EXPECT_FALSE(img.SavePNG((dir.path() / "no/such/dir/out.png").string()));
  EXPECT_FALSE(Image().SavePNG(path));
}

TEST(ImageTest, OutOfRangeAccessIsHarmless) {
  Image img(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(img.GetPixel(-1, 0), Color32{});
  EXPECT_EQ(img.GetPixel(2, 0), Color32{});
  img.SetPixel(5, 5, {9, 9, 9, 9});
  EXPECT_EQ(img.GetPixel(1, 1), (Color32{1, 2, 3, 4}));
  EXPECT_FALSE(Image::FromRGBA(2, 2, {1, 2, 3}).has_value());
  EXPECT_FALSE(Image::FromRGBA(0, 2, {}).has_value());
}

TEST(ImageTest, BleedingColoursTransparentNeighboursOnly) {
  Image img(5, 1, {0, 0, 0, 0});
  img.SetPixel(2, 0, {200, 100, 50, 255});
  img.BleedIntoTransparent(1);
  EXPECT_EQ(img.GetPixel(1, 0), (Color32{200, 100, 50, 0}));
  EXPECT_EQ(img.GetPixel(3, 0), (Color32{200, 100, 50, 0}));
  EXPECT_EQ(img.GetPixel(0, 0), (Color32{0, 0, 0, 0}));  // one pass reaches one pixel
  EXPECT_EQ(img.GetPixel(2, 0), (Color32{200, 100, 50, 255}));
}

}  // namespace
