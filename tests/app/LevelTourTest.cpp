/*
 * Runs the whole application with a level tour folder set, then checks its exit code, the errors
 * it logged and the picture it left. Tour builds the options both tests start from, and each test
 * adds the level. The tour and data folders lie inside a temporary directory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

namespace {

CommandLineOptions Tour(const std::filesystem::path& dir) {
  CommandLineOptions o;
  o.seed = 7;
  o.windowWidth = 135;
  o.windowHeight = 240;
  o.levelTourDir = (dir / "tour").string();
  o.dataDir = (dir / "data").string();
  return o;
}

TEST(LevelTourTest, DrawsALevelAtRestIntoItsWorldsFolder) {
  PathsGuard guard;
  TempDir dir("tour");
  CommandLineOptions o = Tour(dir.path());
  o.level = LevelInfo{1, 0};
  engine::LogCapture log;
  ASSERT_EQ(RunApplication(o, "mulloop"), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::error), 0);
  auto img = engine::Image::Load((dir.path() / "tour" / "World001" / "Level000.png").string());
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width(), 135);
  EXPECT_EQ(img->height(), 240);
  // The level's mint blocks frame it: a good share of the picture, not a blank or a menu.
  int mint = 0;
  for (int y = 0; y < img->height(); ++y)
    for (int x = 0; x < img->width(); ++x) {
      auto p = img->GetPixel(x, y);
      // A pixel counts when each channel is less than 24 away from (79, 195, 161); the condition
      // adds 0 or 1.
      mint += std::abs(p.r - 0x4F) < 24 && std::abs(p.g - 0xC3) < 24 && std::abs(p.b - 0xA1) < 24;
    }
  // At 135 by 240 there are 32400 pixels, so more than 6480 must be mint.
  EXPECT_GT(mint, img->width() * img->height() / 5);
}

TEST(LevelTourTest, RefusesAFolderItCannotMakeOrALevelThatIsNotThere) {
  PathsGuard guard;
  TempDir dir("tour");
  {
    CommandLineOptions o = Tour(dir.path());
    o.level = LevelInfo{1, 0};
    std::ofstream(o.levelTourDir) << "a file where the folder would go";
    engine::LogCapture log;
    EXPECT_EQ(RunApplication(o, "mulloop"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::error), 1);
  }
  {
    CommandLineOptions o = Tour(dir.path());
    // The file made above still blocks "tour", so this case needs another name to get as far as
    // the missing level.
    o.levelTourDir = (dir.path() / "other").string();
    o.level = LevelInfo{1, 999};
    engine::LogCapture log;
    EXPECT_EQ(RunApplication(o, "mulloop"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::error), 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "other"));
  }
}

}  // namespace
