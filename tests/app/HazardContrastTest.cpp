// The high-contrast assist in the real game: a level with hazards, started headless with the
// assist off and on, and the rims counted in its screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Application.h"
#include "engine/render/Image.h"
#include "play/Assists.h"
#include "ReplayTestSupport.h"

namespace {

class HazardContrastTest : public ReplayGameTest {
 protected:
  // Warning-yellow pixels of the level's picture with the assist off or on.
  int YellowPixels(bool highContrast) {
    std::filesystem::remove_all(data());
    dir.Write(data() / "settings.json",
              std::string("{\"") + Assists::HIGH_CONTRAST_KEY + "\": " + (highContrast ? "1" : "0") + "}");
    CommandLineOptions o = Options(LevelInfo(0, 0));
    o.frames = 90;
    o.screenshot = (dir.path() / (highContrast ? "contrast.png" : "plain.png")).string();
    EXPECT_EQ(RunApplication(o, "mulloop"), 0);
    auto img = engine::Image::Load(o.screenshot);
    EXPECT_TRUE(img.has_value());
    if (!img) return -1;
    if (const char* keep = std::getenv("MULLOOP_CONTRAST_SHOTS"))
      std::filesystem::copy_file(o.screenshot, std::filesystem::path(keep) / std::filesystem::path(o.screenshot).filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    int yellow = 0;
    for (int y = 0; y < img->height(); ++y)
      for (int x = 0; x < img->width(); ++x) {
        engine::Color32 p = img->GetPixel(x, y);
        yellow += p.r > 220 && p.g > 180 && p.b < 60;
      }
    return yellow;
  }
};

TEST_F(HazardContrastTest, HazardsGetAWarningRimOnlyWithTheAssist) {
  DrawLevel(0, {
                   "##########",
                   "#........#",
                   "#..XX..E.#",
                   "#..XX....#",
                   "#........#",
                   "#.S......#",
                   "###^^^^###",
               });
  int plain = YellowPixels(false);
  int contrast = YellowPixels(true);
  ASSERT_GE(plain, 0);
  // Eleven hazards, each rimmed: a band of yellow around every one at this size.
  EXPECT_LT(plain, 50) << "the level itself has no such yellow";
  EXPECT_GT(contrast, plain + 2000) << plain << " yellow pixels without, " << contrast << " with";
}

}  // namespace
