#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/input/AppSettings.h"
#include "engine/render/Image.h"
#include "engine/storage/Paths.h"
#include "platform/FeaturesManager.h"
#include "scenes/ExtraSplash.h"
#include "scenes/InSceneSplash.h"
#include "scenes/MainScene.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneSO.h"
#include "scenes/SplashScene.h"
#include "support/RunRecording.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr long long INPUT_FRAME = 45;  // well inside the splash's two seconds
constexpr long long SOON = 6;          // frames from the press to the menu on screen
constexpr long long OPENING_FRAME = 3;  // the game still opening: the splash is not up yet

struct SkipCase {
  const char* name;
  std::function<void(RunScript&)> input;  // nothing: the splash runs its full time
};

long long FrameOf(const RunResult& r, const std::string& scene) {
  for (const auto& s : r.report["scenes"])
    if (s["scene"] == scene) return s["frame"].get<long long>();
  return -1;
}

class SplashSkipTest : public ::testing::TestWithParam<SkipCase> {};

// The real game from its first scene, replayed headless: the first input on the splash brings
// the menu at once; without one the splash stays its two seconds.
TEST_P(SplashSkipTest, AnyPressOnTheSplashGoesOnToTheMenu) {
  const SkipCase& c = GetParam();
  RunScript script;
  if (c.input) c.input(script);
  script.Until(60 * 6);
  // Ends the run as soon as the menu is up, with that frame the last one.
  Subscription quit(SceneBehaviour::OnSceneShown, [](const SceneSO* s) {
    if (s && s->buildName == "Menu") AppSettings::quitRequested = true;
  });
  RunResult r = PlayRun(script.file());
  AppSettings::quitRequested = false;
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu"}));
  long long splashAt = FrameOf(r, "Splash"), menuAt = FrameOf(r, "Menu");
  ASSERT_LT(splashAt, INPUT_FRAME);
  if (c.input) {
    EXPECT_GT(menuAt, INPUT_FRAME);
    EXPECT_LE(menuAt - INPUT_FRAME, SOON);
  } else {
    EXPECT_GE(menuAt - splashAt, static_cast<long long>(SplashScene::SPLASH_TIME * 60) - 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SplashSkipTest,
    ::testing::Values(SkipCase{"nothing", nullptr},
                      SkipCase{"key", [](RunScript& s) { s.Key(INPUT_FRAME, SDLK_SPACE); }},
                      SkipCase{"click", [](RunScript& s) { s.Click(INPUT_FRAME, 270, 480); }},
                      SkipCase{"pad_button", [](RunScript& s) { s.PadButton(INPUT_FRAME, SDL_CONTROLLER_BUTTON_A); }}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

// A press while the game is still opening, before the splash is up, is not lost: the splash goes
// on to the menu as soon as it is shown.
class SplashSkipWhileOpeningTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SplashSkipWhileOpeningTest, APressBeforeTheSplashIsKeptForIt) {
  RunScript script;
  GetParam().input(script);
  script.Until(60 * 6);
  Subscription quit(SceneBehaviour::OnSceneShown, [](const SceneSO* s) {
    if (s && s->buildName == "Menu") AppSettings::quitRequested = true;
  });
  RunResult r = PlayRun(script.file());
  AppSettings::quitRequested = false;
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_EQ(r.SceneNames(), (std::vector<std::string>{"Splash", "Menu"}));
  long long splashAt = FrameOf(r, "Splash"), menuAt = FrameOf(r, "Menu");
  ASSERT_GT(splashAt, OPENING_FRAME);
  // The opening's cover did not fade in its own time (18 frames) after the press.
  EXPECT_LE(splashAt - OPENING_FRAME, SOON);
  // Shown, it starts to uncover and is replaced at its first frame: the frames of a press on it.
  EXPECT_LE(menuAt - splashAt, SOON + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SplashSkipWhileOpeningTest,
    ::testing::Values(SkipCase{"key", [](RunScript& s) { s.Key(OPENING_FRAME, SDLK_SPACE); }},
                      SkipCase{"click", [](RunScript& s) { s.Click(OPENING_FRAME, 270, 480); }},
                      SkipCase{"pad_button",
                               [](RunScript& s) { s.PadButton(OPENING_FRAME, SDL_CONTROLLER_BUTTON_A); }}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

// The partner pictures before the game: a key on the first one skips the rest and the splash
// scene too, through the loader, to a menu that is shown and uncovered.
TEST(ExtraSplashSkipTest, AKeyOnThePicturesGoesOnToTheMenu) {
  // The packaged assets with two pictures beside them.
  TempDir assets{"skip-assets"};
  for (const auto& entry : std::filesystem::directory_iterator(Paths::AssetsDir()))
    std::filesystem::create_symlink(entry.path(), assets.path() / entry.path().filename());
  for (const char* name : {"splash1.png", "splash2.png"}) {
    std::filesystem::create_directories(assets.path() / "Branding");
    ASSERT_TRUE(engine::Image(8, 8, Color32{200, 40, 40, 255}).SavePNG((assets.path() / "Branding" / name).string()));
  }
  Subscription on(MainScene::OnBuild, [](Scene&) { FeaturesManager::instance()->showExtraSplashScreens = true; });
  RunStart start;
  start.assetsDir = assets.path().string();
  RunSession s(start);
  ASSERT_TRUE(s.WaitUntil([] { return ExtraSplash::instance && ExtraSplash::instance->shownCount() == 1; }, 120));
  s.Frames(10);
  long long pressedAt = s.frame();
  s.Key(SDLK_RETURN);
  ASSERT_TRUE(s.WaitForScene("Menu", 300));
  // The loader's cover lifting over the splash scene and the menu: under a second, where the rest
  // of the pictures and the splash would have taken five.
  EXPECT_LE(s.frame() - pressedAt, 60);
  EXPECT_EQ(ExtraSplash::instance, nullptr);
  EXPECT_FALSE(InSceneSplash::skipRequested);
  EXPECT_TRUE(s.Click("Play"));  // the menu answers
}

}  // namespace
