/*
 * Runs the whole application headless for a few frames and judges it from outside, by its exit
 * code, the picture it writes, the count of rendered frames and the log. Each test has its own
 * temporary directory for the data and the picture.
 */
#include <gtest/gtest.h>

#include "app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "support/PathsGuard.h"
#include "support/TempDir.h"

namespace {

// An empty path asks for no screenshot. The small window keeps the picture at 135 by 240 pixels,
// which the pixel checks below rely on.
CommandLineOptions Headless(const std::filesystem::path& shot, long long frames) {
  CommandLineOptions o;
  o.headless = true;
  o.frames = frames;
  o.seed = 7;
  o.windowWidth = 135;
  o.windowHeight = 240;
  o.screenshot = shot.string();
  return o;
}

TEST(ApplicationTest, HeadlessRunWritesAScreenshotOfTheLastFrame) {
  PathsGuard guard;
  TempDir dir("app");
  auto shot = dir.path() / "out.png";
  CommandLineOptions o = Headless(shot, 30);
  o.demo = true;
  o.dataDir = (dir.path() / "data").string();
  // The counter carries on across runs in one process, so the test compares it with its value
  // before the run.
  long long drawn = engine::Graphics::framesRendered();
  ASSERT_EQ(RunApplication(o, "mulloop"), 0);
  EXPECT_EQ(engine::Graphics::framesRendered(), drawn + 1);  // headless frames are drawn only for the picture
  auto img = engine::Image::Load(shot.string());
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width(), 135);
  EXPECT_EQ(img->height(), 240);
  // The demo draws a white title across the top quarter and a mint ground along the bottom.
  int white = 0;
  // The top quarter is 240 / 4 = 60 rows.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 135; ++x) {
      auto p = img->GetPixel(x, y);
      white += p.r > 240 && p.g > 240 && p.b > 240;
    }
  EXPECT_GT(white, 50);
  // Middle column, four rows above the last one (239); each channel may be off by 3.
  auto ground = img->GetPixel(67, 235);
  EXPECT_NEAR(ground.r, 0x4F, 3);
  EXPECT_NEAR(ground.g, 0xC3, 3);
  EXPECT_NEAR(ground.b, 0xA1, 3);
}

TEST(ApplicationTest, HeadlessRunsWithoutAScreenshotDrawNothing) {
  PathsGuard guard;
  TempDir dir("app");
  CommandLineOptions o = Headless("", 10);
  o.dataDir = (dir.path() / "data").string();
  long long drawn = engine::Graphics::framesRendered();
  EXPECT_EQ(RunApplication(o, "mulloop"), 0);
  EXPECT_EQ(engine::Graphics::framesRendered(), drawn);
}

TEST(ApplicationTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  PathsGuard guard;
  TempDir dir("app");
  // Neither parent directory has been created, so the picture has nowhere to go.
  auto shot = dir.path() / "missing" / "dir" / "out.png";
  CommandLineOptions o = Headless(shot, 1);
  o.dataDir = (dir.path() / "data").string();
  // Has to exist before the run to catch its error message.
  engine::LogCapture log;
  EXPECT_EQ(RunApplication(o, "mulloop"), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::error, "Screenshot couldn't be written to " + shot.string()));
}

}  // namespace
