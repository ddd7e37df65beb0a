#include <gtest/gtest.h>

#include "app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "level/BlueprintHolder.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

namespace {

class LevelStartTest : public ::testing::Test {
 protected:
  PathsGuard guard;
  TempDir dir{"level-start"};
  void SetUp() override { BlueprintHolder::Reset(); }
  void TearDown() override { BlueprintHolder::Reset(); }

  CommandLineOptions Options(LevelInfo level) {
    CommandLineOptions o;
    o.headless = true;
    o.frames = 240;
    o.seed = 3;
    o.windowWidth = 180;
    o.windowHeight = 320;
    o.screenshot = (dir.path() / "level.png").string();
    o.dataDir = (dir.path() / "data").string();
    o.level = level;
    return o;
  }
};

bool Near(engine::Color32 p, unsigned rgb, int tolerance) {
  return std::abs(p.r - static_cast<int>((rgb >> 16) & 0xFF)) <= tolerance &&
         std::abs(p.g - static_cast<int>((rgb >> 8) & 0xFF)) <= tolerance &&
         std::abs(p.b - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

TEST_F(LevelStartTest, ShowsTheBuiltLevelFramedByTheCamera) {
  engine::LogCapture log;
  ASSERT_EQ(RunApplication(Options(LevelInfo(0, 0)), "mulloop"), 0);
  auto img = engine::Image::Load((dir.path() / "level.png").string());
  ASSERT_TRUE(img.has_value());
  // The dev level is framed by ground: its walls touch the picture's left and right thirds.
  int ground = 0, total = 0;
  for (int y = 0; y < img->height(); ++y)
    for (int x = 0; x < img->width(); ++x, ++total) ground += Near(img->GetPixel(x, y), 0x4FC3A1, 12);
  EXPECT_GT(ground, total / 8);
  EXPECT_TRUE(Near(img->GetPixel(12, img->height() / 2), 0x4FC3A1, 30));  // the left wall
  EXPECT_TRUE(Near(img->GetPixel(img->width() - 12, img->height() / 2), 0x4FC3A1, 30));
  EXPECT_EQ(log.Count(engine::LogLevel::error), 0u);
}

TEST_F(LevelStartTest, AMissingLevelIsReportedAndNothingIsBuilt) {
  engine::LogCapture log;
  ASSERT_EQ(RunApplication(Options(LevelInfo(0, 99)), "mulloop"), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::error, "Should have loaded a blueprint"));
  auto img = engine::Image::Load((dir.path() / "level.png").string());
  ASSERT_TRUE(img.has_value());
  int ground = 0;
  for (int y = 0; y < img->height(); ++y)
    for (int x = 0; x < img->width(); ++x) ground += Near(img->GetPixel(x, y), 0x4FC3A1, 12);
  EXPECT_EQ(ground, 0);
}

}  // namespace
