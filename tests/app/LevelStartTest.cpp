/*
 * Runs the whole application headless for one level and judges it from outside, by its exit code,
 * its log and the files it leaves. Options builds the same small run for both tests, with all
 * output inside a temporary directory. One test loads the screenshot and looks for the ground's
 * color where the level's walls should be. The other asks for levels that do not exist and expects
 * one error line and no files.
 */
#include <gtest/gtest.h>

#include "app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "level/BlueprintHolder.h"
#include "level/WorldPalette.h"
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

// The color is packed as 0xRRGGBB, so 0x804020 is split into 128, 64 and 32. Each channel must be
// within the tolerance by itself.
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
  // The dev level is framed by ground (the body of world 0's ground): its walls touch the picture's
  // left and right thirds.
  const engine::Color tint = WorldPalette::Table("ground").worldColors.at(0);
  // The expected color is computed from the game's own palette and shade, so a changed palette
  // does not break the test.
  const float shade = WorldPalette::GROUND_BODY_SHADE;
  const engine::Color32 c = engine::Color32::From(engine::Color(tint.r * shade, tint.g * shade, tint.b * shade, 1));
  const unsigned body = (unsigned(c.r) << 16) | (unsigned(c.g) << 8) | c.b;
  int ground = 0, total = 0;
  for (int y = 0; y < img->height(); ++y)
    for (int x = 0; x < img->width(); ++x, ++total) ground += Near(img->GetPixel(x, y), body, 12);
  // An eighth of a 180x320 picture is 7200 of its 57600 pixels.
  EXPECT_GT(ground, total / 8);
  // A single pixel is probed 12 pixels in from the edge at half height, with a wider tolerance
  // than the count above.
  EXPECT_TRUE(Near(img->GetPixel(12, img->height() / 2), body, 30));  // the left wall
  EXPECT_TRUE(Near(img->GetPixel(img->width() - 12, img->height() / 2), body, 30));
  EXPECT_EQ(log.Count(engine::LogLevel::error), 0u);
}

TEST_F(LevelStartTest, AMissingLevelIsOneLineAndExitCodeTwo) {
  struct Case {
    LevelInfo level;
    const char* line;
  };
  // The last line stops before the number of world 0's last level, so adding levels there does not
  // break the test.
  const Case cases[] = {
      {LevelInfo(1, 99), "There is no level 1:99: world 1 has levels 1:0 to 1:15"},
      {LevelInfo(99, 99), "There is no level 99:99: there is no world 99"},
      {LevelInfo(0, 1000000), "There is no level 0:1000000: world 0 has levels 0:0 to 0:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    engine::LogCapture log;
    EXPECT_EQ(RunApplication(Options(c.level), "mulloop"), 2);
    // Exactly one entry, and asserted, because the next lines read the first entry.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::error);
    // rfind with position 0 can match only at the start, so this tests for a prefix and lets more
    // text follow.
    EXPECT_EQ(log.entries()[0].message.rfind(c.line, 0), 0u) << log.entries()[0].message;
    // Nothing ran: no picture, and the save slot does not move to the missing level.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "level.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "settings.json"));
  }
}

}  // namespace
