#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/core/Time.h"
#include "menus/Echelon.h"
#include "menus/ScrollWheelSwiper.h"
#include "menus/ScrollWheelTile.h"
#include "menus/SwipeMenus.h"

using namespace engine;

namespace {

// The wheel under the main menu's tiles, in the real game from its first scene, turned by the
// mouse, the keys and a pad.
class ScrollWheelTest : public MenuTest {
 protected:
  void OpenMenu() {
    CompleteLevelsBefore(3);
    StartGame();
    ASSERT_TRUE(SettleIn("Menu"));
    placer = FindComponent<ScrollWheelTilePlacer>("Menu");
    pager = FindComponent<SwipeMenus>("Menu");
    wheel = FindComponent<ScrollWheelSwiper>("Menu");
    ASSERT_NE(placer, nullptr);
    ASSERT_NE(pager, nullptr);
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(placer->GetCurrentTile(), 2);
    Rect strip = FindIn("Menu", "Tiles")->GetComponent<ui::RectTransform>()->screenRect();
    grip = {std::round(strip.x + strip.width / 2), std::round(strip.y + 40)};
    Rect canvas = FindIn("Menu", "Column")->GetComponent<ui::RectTransform>()->screenRect();
    float units = FindIn("Menu", "Column")->GetComponent<ui::RectTransform>()->rect().width;
    pixelsPerUnit = canvas.width / units;
  }
  // Both the wheel and the pages at rest.
  bool Settle() {
    return RunUntil([&] {
      return wheel->state() == ScrollWheelSwiper::State::relaxed && !pager->isHeldByWheel() &&
             pager->state() == SwipeMenus::State::relaxed;
    }, 400);
  }
  // Screen pixels the rim moves while the wheel turns one tile.
  float PixelsPerTile() const { return placer->angleBetween / wheel->speedFactor * pixelsPerUnit; }
  // Presses the strip and moves by each step in turn (screen pixels, one step a frame).
  void PressAndMove(const std::vector<float>& steps) {
    FrameWith({MouseAt(grip)});
    FrameWith({ButtonAt(grip, true)});
    at = grip;
    for (float dx : steps) {
      at.x += dx;
      FrameWith({MouseAt(at)});
    }
  }
  void Release() { FrameWith({ButtonAt(at, false)}); }
  // A click in the middle of a tile, wherever the wheel has it.
  void ClickTile(int tile) {
    Rect r = placer->tiles()[static_cast<size_t>(tile)]->GetComponent<ui::RectTransform>()->screenRect();
    ClickAt({std::round(r.x + r.width / 2), std::round(r.y + r.height / 2)});
  }
  Echelon* Page(int tile) const { return placer->tiles()[static_cast<size_t>(tile)]->echelon(); }

  ScrollWheelTilePlacer* placer = nullptr;
  SwipeMenus* pager = nullptr;
  ScrollWheelSwiper* wheel = nullptr;
  Vector2 grip, at;
  float pixelsPerUnit = 1;
};

// A slow drag and a pause before letting go: the wheel stays under the finger, the pages follow
// it, and it settles on the tile nearest to where it was let go.
TEST_F(ScrollWheelTest, ADragTurnsTheWheelAndThePagesAndItSettlesOnTheNearestTile) {
  OpenMenu();
  const struct {
    float tiles;  // rightwards, in tile spacings
    int expected;
  } cases[] = {{-1.3f, 3}, {-1.6f, 4}, {0.4f, 2}, {1.45f, 1}, {2.4f, 0}, {-3.0f, 4}, {0.7f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tiles);
    placer->ScrollToTile(2);
    ASSERT_TRUE(Settle());
    float startAngle = wheel->wheelAngle();
    float distance = c.tiles * PixelsPerTile();
    std::vector<float> steps(20, std::round(distance / 20));
    PressAndMove(steps);
    Frames(6);  // held still: nothing left to fling
    // Under the finger: a rightward drag turns the wheel clockwise, bringing the tiles on the left.
    EXPECT_EQ(wheel->state(), ScrollWheelSwiper::State::dragging);
    EXPECT_TRUE(pager->isHeldByWheel());
    float turned = (wheel->wheelAngle() - startAngle) / placer->angleBetween;
    float limit = 2.5f - 2;  // half a tile beyond the last one
    EXPECT_NEAR(turned, std::min(-steps[0] * 20 / PixelsPerTile(), 2 + limit), 0.02f);
    EXPECT_NEAR(pager->transitionPosition(), -wheel->wheelAngle() / placer->angleBetween, 0.02f);
    EXPECT_FALSE(Page(2)->isActive());  // a drag puts the page to sleep
    if (c.expected == 3) MaybeSaveShot("menu-wheel-turning-540x960");
    Release();
    ASSERT_TRUE(Settle());
    Frames(3);
    EXPECT_EQ(placer->GetCurrentTile(), c.expected);
    EXPECT_TRUE(Page(c.expected)->isActive());
    EXPECT_NEAR(pager->transitionPosition(), -c.expected, 0.001f);
    EXPECT_NEAR(wheel->NearestTileAngle(), 0, 0.05f);
    for (int i = 0; i < 5; ++i)
      if (i != c.expected) { EXPECT_FALSE(Page(i)->isActive()) << i; }
  }
}

// Let go, the wheel spins on at the average of the last five frame speeds of the drag.
TEST_F(ScrollWheelTest, TheLetGoSpeedIsTheAverageOfTheLastFiveDragSpeeds) {
  OpenMenu();
  // Free spinning: no pull towards the tiles and no drag, so the let-go speed stays as it was.
  wheel->forceTowardsTiles = 0;
  wheel->drag = 1;
  wheel->relaxThresholdSpeed = 0;
  wheel->activateThresholdSpeed = 0;
  const struct {
    const char* name;
    std::vector<float> steps;  // pixels per frame
  } cases[] = {
      {"even", {-12, -4, -4, -4, -4, -4, -4, -4}},
      {"speeding up", {-12, -2, -4, -6, -8, -10, -12, -14}},
      {"rightwards", {12, 3, 6, 3, 6, 3, 6, 3, 9}},
      {"stopped before letting go", {-12, -8, -8, -8, -8, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    placer->ScrollToTile(2);
    ASSERT_TRUE(RunUntil([&] { return pager->state() == SwipeMenus::State::relaxed && !pager->isHeldByWheel(); }, 400));
    PressAndMove(c.steps);
    ASSERT_EQ(wheel->state(), ScrollWheelSwiper::State::dragging);
    ASSERT_EQ(wheel->velocities().size(), static_cast<size_t>(ScrollWheelSwiper::SPEEDS_KEPT));
    // The last five frames' moves, as degrees per second of the wheel.
    float sum = std::accumulate(c.steps.end() - 5, c.steps.end(), 0.0f);
    float expected = wheel->speedFactor * sum / 5 / pixelsPerUnit / Time::unscaledDeltaTime;
    float before = wheel->wheelAngle();
    Release();
    EXPECT_EQ(wheel->state(), ScrollWheelSwiper::State::inMotion);
    EXPECT_NEAR(wheel->letGoVelocity(), expected, 0.01f + std::abs(expected) * 0.001f);
    // And it turns on that way (against the let-go speed's sign: a rightward fling turns clockwise).
    Frames(5);
    float moved = wheel->wheelAngle() - before;
    EXPECT_NEAR(moved, -expected * 6 * Time::unscaledDeltaTime, 1e-3f);
    // A new press catches it where it is.
    FrameWith({ButtonAt(at, true)});
    EXPECT_EQ(wheel->letGoVelocity(), 0);
    EXPECT_EQ(wheel->state(), ScrollWheelSwiper::State::relaxed);
    float caught = wheel->wheelAngle();
    Frames(5);
    EXPECT_EQ(wheel->wheelAngle(), caught);
    FrameWith({ButtonAt(at, false)});
  }
}

// Off a tile by a little, at a given speed: whether the wheel comes to rest (and hands the pages
// back) and whether the tile's page comes alive depend on the two pairs of thresholds.
TEST_F(ScrollWheelTest, TheRelaxAndActivateThresholdsDecideWhenTheWheelRestsAndThePageWakes) {
  OpenMenu();
  wheel->forceTowardsTiles = 0;
  wheel->drag = 1;
  const struct {
    const char* name;
    float stepPixels;  // per frame in the last frames: the let-go speed
    float relaxAngle, relaxSpeed, activateAngle, activateSpeed;  // as multiples of the measured values
    bool relaxed, active;
  } cases[] = {
      {"at rest, within both", 0, 2, 1, 2, 1, true, true},
      {"at rest, within activation only", 0, 0.5f, 1, 2, 1, false, true},
      {"at rest, within neither", 0, 0.5f, 1, 0.5f, 1, false, false},
      {"moving, slow enough to rest", -2, 90, 2, 90, 2, true, true},
      {"moving, too fast to rest, slow enough to wake", -2, 90, 0.5f, 90, 2, false, true},
      {"moving, too fast for either", -2, 90, 0.5f, 90, 0.5f, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    placer->ScrollToTile(2);
    wheel->relaxThresholdAngle = wheel->activateThresholdAngle = 0.3f;
    wheel->relaxThresholdSpeed = wheel->activateThresholdSpeed = 3;
    ASSERT_TRUE(Settle());
    Frames(3);
    ASSERT_TRUE(Page(2)->isActive());
    // Off the play tile by about a sixth of a tile.
    float off = std::round(PixelsPerTile() / 6);
    std::vector<float> steps{-12, 12 - off};
    for (int i = 0; i < 6; ++i) steps.push_back(c.stepPixels);
    PressAndMove(steps);
    ASSERT_EQ(wheel->state(), ScrollWheelSwiper::State::dragging);
    EXPECT_FALSE(Page(2)->isActive());  // a drag puts the page to sleep
    float speed = std::abs(wheel->speedFactor * c.stepPixels / pixelsPerUnit / Time::unscaledDeltaTime);
    float angle = std::abs(wheel->NearestTileAngle()) + speed * Time::unscaledDeltaTime;
    ASSERT_GT(angle, 0.5f);
    float unit = speed > 0 ? speed : 1;
    wheel->relaxThresholdAngle = c.relaxAngle * angle;
    wheel->relaxThresholdSpeed = c.relaxSpeed * unit;
    wheel->activateThresholdAngle = c.activateAngle * angle;
    wheel->activateThresholdSpeed = c.activateSpeed * unit;
    Release();
    Frames(2);
    EXPECT_EQ(wheel->state() == ScrollWheelSwiper::State::relaxed, c.relaxed);
    EXPECT_EQ(pager->isHeldByWheel(), !c.relaxed);
    EXPECT_EQ(Page(2)->isActive(), c.active);
    EXPECT_EQ(placer->GetCurrentTile(), 2);
  }
}

// The arrows turn the wheel a tile at a time; two quick presses turn it two; at the last tile the
// pages are nudged instead. The pad does the same.
TEST_F(ScrollWheelTest, ArrowsAndThePadTurnTheWheelATileAtATime) {
  OpenMenu();
  _audio.Clear();
  Key(KeyCode::rightArrow);
  EXPECT_EQ(wheel->state(), ScrollWheelSwiper::State::inMotion);
  EXPECT_TRUE(pager->isHeldByWheel());
  EXPECT_GE(_audio.CountEvent("ui_swipe_belly"), 1u);
  ASSERT_TRUE(Settle());
  Frames(10);
  EXPECT_EQ(placer->GetCurrentTile(), 3);
  EXPECT_TRUE(Page(3)->isActive());
  EXPECT_NEAR(pager->transitionPosition(), -3, 0.001f);
  // Two presses in quick succession: two tiles back, the progress page.
  PadPress(GamepadButton::b);  // home first: the settings' sliders keep left and right
  ASSERT_TRUE(Settle());
  Frames(10);
  ASSERT_EQ(placer->GetCurrentTile(), 2);
  Key(KeyCode::leftArrow);
  Key(KeyCode::leftArrow);
  ASSERT_TRUE(Settle());
  Frames(10);
  EXPECT_EQ(placer->GetCurrentTile(), 0);
  EXPECT_TRUE(Page(0)->isActive());
  // At the first tile the wheel has nowhere to go: the pages are nudged and come back.
  float x = pager->GetComponent<ui::RectTransform>()->anchoredPosition().x;
  ASSERT_EQ(SelectedName(), Page(0)->defaultSelectedObject->name());
  Key(KeyCode::leftArrow);
  EXPECT_EQ(wheel->state(), ScrollWheelSwiper::State::relaxed);
  EXPECT_GT(pager->GetComponent<ui::RectTransform>()->anchoredPosition().x, x + SwipeMenus::NUDGE / 2);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(placer->GetCurrentTile(), 0);
  // The pad's stick: right twice, a tile each, back to the play page, and its button opens the selection.
  StickPush({1, 0});
  ASSERT_TRUE(Settle());
  Frames(10);
  EXPECT_EQ(placer->GetCurrentTile(), 1);
  StickPush({1, 0});
  ASSERT_TRUE(Settle());
  Frames(10);
  ASSERT_EQ(placer->GetCurrentTile(), 2);
  EXPECT_EQ(SelectedName(), "Play");
  PadPress(GamepadButton::a);
  ASSERT_TRUE(SettleIn("LevelSelect"));
  EXPECT_TRUE(CanvasShown("LevelSelect"));
}

// Turned by the mouse to the settings page and back, the play tile pressed while current opens the
// level selection; a tile pressed while the wheel spins wins over the spin.
TEST_F(ScrollWheelTest, AfterTheWheelTheCurrentTileStillOpensItsScene) {
  OpenMenu();
  PressAndMove(std::vector<float>(10, std::round(-PixelsPerTile() / 10)));
  Release();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(placer->GetCurrentTile(), 3);
  EXPECT_TRUE(Page(3)->isActive());
  // A fling back, caught by a click on the progress tile while the wheel still spins.
  PressAndMove(std::vector<float>(8, std::round(PixelsPerTile() / 8)));
  Release();
  ASSERT_EQ(wheel->state(), ScrollWheelSwiper::State::inMotion);
  Frames(2);
  ASSERT_EQ(wheel->state(), ScrollWheelSwiper::State::inMotion);
  ClickTile(1);
  ASSERT_TRUE(Settle());
  Frames(5);
  EXPECT_EQ(placer->GetCurrentTile(), 1);
  EXPECT_TRUE(Page(1)->isActive());
  // Dragged on to the play tile, which opens the level selection when clicked.
  PressAndMove(std::vector<float>(20, std::round(-PixelsPerTile() / 20)));
  Frames(6);
  Release();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(placer->GetCurrentTile(), 2);
  EXPECT_EQ(Current(), "Menu");
  ClickTile(2);
  ASSERT_TRUE(SettleIn("LevelSelect"));
  EXPECT_TRUE(CanvasShown("LevelSelect"));
}

}  // namespace
