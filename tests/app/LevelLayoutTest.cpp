// The level's controls on phones, tablets and wide windows, and after the window changes size: none
// covers another, none leaves the screen, none lies over the level, and the timers' digits fit.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/BlueprintHolder.h"
#include "scenes/CameraManager.h"
#include "scenes/SceneHooks.h"
#include "support/GameDriver.h"

using namespace engine;

namespace {

struct Control {
  const char* scene;
  const char* path;
};
// The order matters: Measure waits for the first entry to fade in, and the measured rectangles are
// matched to these entries by index.
const Control CONTROLS[] = {{"Level", "LevelUI/Column/Content/Back"},
                            {"Level", "LevelUI/Column/Content/Pause"},
                            {"LevelBase", "Timer/Column/GlobalTimer"},
                            {"LevelBase", "Timer/Column/LevelTimer"}};

struct LayoutCase {
  const char* name;
  int width, height;
  int resizedWidth = 0, resizedHeight = 0;  // the window's size after a drag or full screen, if any
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: with one from
// x = 0 to 10 and another starting at x = 10, the test 10 < 10 fails.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Fractions are cut off for printing, so two rectangles can look as if they touch in a message
// although the exact values overlap.
std::string Show(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

// The level's cells on screen, as the main camera shows them.
std::optional<Rect> LevelOnScreen() {
  // The hook may be unset, and calling an empty std::function would throw, so it is tested first.
  // Without a hook, an area or a camera the result is empty, and the test asserts on that.
  std::optional<Rect> area = SceneHooks::levelArea ? SceneHooks::levelArea() : std::nullopt;
  Camera* cam = CameraManager::instance ? CameraManager::instance->cam.Get() : nullptr;
  if (!area || !cam) return std::nullopt;
  const Rect a = *area;
  // Two opposite corners are projected and subtracted: corners at (20, 100) and (520, 860) give a
  // rectangle of 500x760 at (20, 100).
  Vector3 lo = cam->WorldToScreenPoint({a.x, a.y, 0});
  Vector3 hi = cam->WorldToScreenPoint({a.x + a.width, a.y + a.height, 0});
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class LevelLayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  // Blueprints are reset before and after each case, so that no case depends on what an earlier
  // one loaded.
  void SetUp() override { BlueprintHolder::Reset(); }
  void TearDown() override { BlueprintHolder::Reset(); }
};

// The level at that size, its controls shown; resized first when asked.
struct Measured {
  std::optional<Rect> level;
  std::vector<Rect> controls;
};

// Runs the game until its controls are visible, resizes it if asked, and copies the rectangles
// out. The result holds plain values, so it can still be used after the game is gone.
Measured Measure(GameDriver& game, int resizedWidth, int resizedHeight) {
  game.Settle();
  // Back and Pause come in with the first bubble.
  auto shown = [] {
    // Looked up anew on every poll, because the button may not exist yet; until it does, the
    // condition is simply false.
    GameObject* back = GameDriver::Find("Level", CONTROLS[0].path);
    auto* group = back ? back->GetComponent<ui::CanvasGroup>() : nullptr;
    return group && group->alpha >= 1;
  };
  // An ASSERT cannot be used here, as it needs a function that returns void. On a timeout the
  // measuring goes on and the failure is still recorded.
  EXPECT_TRUE(game.RunUntil(shown, 600));
  if (resizedWidth > 0) {
    game.Resize(resizedWidth, resizedHeight);
    // The layout gets 30 frames to follow the new size before anything is measured.
    game.Frames(30);
  }
  Measured m;
  m.level = LevelOnScreen();
  for (const Control& control : CONTROLS) {
    GameObject* g = GameDriver::Find(control.scene, control.path);
    // A missing control becomes an empty rectangle, which keeps the indexes in step with CONTROLS;
    // the test itself reports the missing object.
    m.controls.push_back(g ? g->GetComponent<ui::RectTransform>()->screenRect() : Rect{});
  }
  return m;
}

TEST_P(LevelLayoutTest, ControlsKeepClearOfEachOtherTheEdgesAndTheLevel) {
  const LayoutCase& c = GetParam();
  // The two timers are among the controls and must be active, hence the setting.
  const char* settings = R"({"timer": 1})";
  // A window resized while the level is open is laid out as one opened at that size.
  std::optional<Measured> fresh;
  // The block ends the first game before the second one starts; only its measurements are kept for
  // the comparison.
  if (c.resizedWidth > 0) {
    GameDriver game(c.resizedWidth, c.resizedHeight, LevelInfo{1, 0}, settings);
    fresh = Measure(game, 0, 0);
  }
  GameDriver game(c.width, c.height, LevelInfo{1, 0}, settings);
  Measured m = Measure(game, c.resizedWidth, c.resizedHeight);
  // Read after measuring, so these are the sizes after the resize: 1920 and 1080 for
  // phone_resized_to_wide, not 540 and 960.
  const int w = Screen::width(), h = Screen::height();
  ASSERT_TRUE(m.level.has_value());
  const Rect level = *m.level;
  // The whole of this level fits on any of these screens.
  EXPECT_GE(level.x, -1) << Show(level);
  // The level's edges get one pixel of slack on each side; the controls below get none.
  EXPECT_GE(level.y, -1) << Show(level);
  EXPECT_LE(level.x + level.width, w + 1) << Show(level);
  EXPECT_LE(level.y + level.height, h + 1) << Show(level);

  for (size_t i = 0; i < std::size(CONTROLS); ++i) {
    const Control& control = CONTROLS[i];
    GameObject* g = GameDriver::Find(control.scene, control.path);
    ASSERT_NE(g, nullptr) << control.path;
    // A control that is inactive or has no enabled canvas could still have a well-placed
    // rectangle, so being drawn is checked before the position.
    ASSERT_TRUE(g->activeInHierarchy()) << control.path;
    auto* canvas = g->GetComponentInParent<ui::Canvas>();
    ASSERT_TRUE(canvas && canvas->isActiveAndEnabled()) << control.path << " is not drawn";
    const Rect r = m.controls[i];
    EXPECT_GE(r.x, 0) << control.path << " " << Show(r);
    EXPECT_GE(r.y, 0) << control.path << " " << Show(r);
    EXPECT_LE(r.x + r.width, w) << control.path << " " << Show(r);
    EXPECT_LE(r.y + r.height, h) << control.path << " " << Show(r);
    EXPECT_FALSE(Overlap(r, level)) << control.path << " " << Show(r) << " over the level " << Show(level);
    // An empty text would fit any width, so it must have content before the width says anything.
    if (auto* text = g->GetComponent<ui::Text>()) {
      EXPECT_FALSE(text->text().empty()) << control.path;
      EXPECT_LE(text->GetPreferredWidth(), g->GetComponent<ui::RectTransform>()->size().x) << control.path;
    }
    // Starting at i + 1 compares each pair once: 3 + 2 + 1 = 6 pairs for four controls.
    for (size_t j = i + 1; j < std::size(CONTROLS); ++j)
      EXPECT_FALSE(Overlap(r, m.controls[j])) << control.path << " " << Show(r) << " and " << CONTROLS[j].path << " "
                                              << Show(m.controls[j]);
    if (fresh) {
      const Rect f = fresh->controls[i];
      EXPECT_TRUE(std::abs(r.x - f.x) <= 1 && std::abs(r.y - f.y) <= 1 && std::abs(r.width - f.width) <= 1 &&
                  std::abs(r.height - f.height) <= 1)
          << control.path << " after the resize " << Show(r) << ", opened at that size " << Show(f);
    }
  }
  // Only the level's size is compared with the freshly opened game, not its position.
  if (fresh && fresh->level) {
    const Rect f = *fresh->level;
    EXPECT_NEAR(level.width, f.width, 1) << Show(level) << " " << Show(f);
    EXPECT_NEAR(level.height, f.height, 1) << Show(level) << " " << Show(f);
  }
}

// Cases with three values leave the resized size at 0, which means no resize. The names become
// part of the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, LevelLayoutTest,
                         ::testing::Values(LayoutCase{"phone_9_16", 540, 960}, LayoutCase{"tablet_3_4", 768, 1024},
                                           LayoutCase{"wide_16_9", 1920, 1080},
                                           LayoutCase{"phone_resized_to_wide", 540, 960, 1920, 1080},
                                           LayoutCase{"wide_resized_to_tablet", 1920, 1080, 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
