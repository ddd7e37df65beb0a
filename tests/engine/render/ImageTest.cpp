/*
 * Exercises Image without any renderer: pictures are saved as PNG into a temporary directory,
 * loaded again and compared byte for byte. The other tests cover access outside the picture, byte
 * buffers of the wrong size and the spreading of colour into clear pixels. Failure is reported by
 * a false or empty result.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/render/Image.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(ImageTest, PngRoundTripKeepsEveryPixel) {
  TempDir dir("image");
  // Width and height differ and the two marked pixels sit in opposite corners, so swapped sides or
  // flipped rows would show. The half-clear pixel would reveal colours multiplied by alpha on the
  // way.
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

// Pictures of every kind of content read back byte for byte: noise, plain colours and clear
// pixels, one row and many, odd widths.
TEST(ImageTest, PngRoundTripOfBiggerPictures) {
  TempDir dir("image");
  // A fixed seed, so a failing picture comes back on the next run.
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> byte(0, 255);
  const struct { int w, h; } sizes[] = {{1, 1}, {257, 1}, {1, 130}, {301, 77}};
  for (auto [w, h] : sizes) {
    Image img(w, h, {10, 200, 30, 255});
    // One pixel in three is noise, the others right of the middle are clear, and the rest keep the
    // fill. At width 1 there is no clear pixel, as x > w / 2 is 0 > 0.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((x + y) % 3 == 0)
          img.SetPixel(x, y, {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                              static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng))});
        else if (x > w / 2)
          img.SetPixel(x, y, {0, 0, 0, 0});
    std::string path = (dir.path() / ("out" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
    ASSERT_TRUE(img.SavePNG(path));
    auto back = Image::Load(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width(), w);
    EXPECT_EQ(back->height(), h);
    EXPECT_EQ(back->bytes(), img.bytes()) << w << "x" << h;
  }
}

TEST(ImageTest, OutOfRangeAccessIsHarmless) {
  Image img(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(img.GetPixel(-1, 0), Color32{});
  EXPECT_EQ(img.GetPixel(2, 0), Color32{});
  img.SetPixel(5, 5, {9, 9, 9, 9});
  EXPECT_EQ(img.GetPixel(1, 1), (Color32{1, 2, 3, 4}));
  // A 2 x 2 picture needs 16 bytes, so 3 are refused. An empty buffer does match 0 x 2, but a side
  // of zero is refused as well.
  EXPECT_FALSE(Image::FromRGBA(2, 2, {1, 2, 3}).has_value());
  EXPECT_FALSE(Image::FromRGBA(0, 2, {}).has_value());
}

TEST(ImageTest, BleedingColoursTransparentNeighboursOnly) {
  Image img(5, 1, {0, 0, 0, 0});
  img.SetPixel(2, 0, {200, 100, 50, 255});
  img.BleedIntoTransparent(1);
  // The neighbour takes the colour but keeps alpha 0: it stays invisible, yet filtering across the
  // edge no longer mixes in black.
  EXPECT_EQ(img.GetPixel(1, 0), (Color32{200, 100, 50, 0}));
  EXPECT_EQ(img.GetPixel(3, 0), (Color32{200, 100, 50, 0}));
  EXPECT_EQ(img.GetPixel(0, 0), (Color32{0, 0, 0, 0}));  // one pass reaches one pixel
  EXPECT_EQ(img.GetPixel(2, 0), (Color32{200, 100, 50, 255}));
}

}  // namespace
