// The level selection's small effects in the running game: buttons that pop in one after another
// and squash with the pager's speed, pages that stop drawing far from view, the backdrop that
// travels with the pages, the pull past the first world that backs out, and the console maker's
// bonus button behind its switch.
#include <gtest/gtest.h>

#include <cmath>

#include "MenuTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menus/HideLevelsOffScreen.h"
#include "menus/LevelButtonAnimator.h"
#include "menus/SonyLevelButton.h"
#include "menus/SwipeToNextLevel.h"
#include "menus/SwipeWorlds.h"
#include "platform/FeaturesManager.h"

using namespace engine;

namespace {

class LevelSelectEffectsTest : public MenuTest {
 protected:
  void TearDown() override {
    FeaturesManager::SetOverrides({});
    MenuTest::TearDown();
  }
  void OpenSelection(int upTo) {
    CompleteLevelsBefore(upTo);
    StartGame();
    ASSERT_TRUE(SettleIn("Menu"));
    ASSERT_TRUE(Click("Menu", "Play"));
    ASSERT_TRUE(SettleIn("LevelSelect"));
  }
  static LevelButtonAnimator* BodyOf(LevelInfo level) {
    GameObject* g = FindIn("LevelSelect", "Level " + std::to_string(level.worldNum) + "-" + std::to_string(level.levelNum));
    return g ? g->GetComponentInChildren<LevelButtonAnimator>(true) : nullptr;
  }
  static ui::Canvas* PageCanvas(int world) {
    GameObject* g = FindIn("LevelSelect", "World " + std::to_string(world));
    return g ? g->GetComponent<ui::Canvas>() : nullptr;
  }
  // Presses on `from`, moves by `by` (screen pixels, y up) in `steps` frames and lets go.
  void DragBy(Vector2 from, Vector2 by, int steps = 10) {
    FrameWith({MouseAt(from)});
    FrameWith({ButtonAt(from, true)});
    for (int i = 1; i <= steps; ++i) {
      float f = static_cast<float>(i) / static_cast<float>(steps);
      FrameWith({MouseAt({from.x + by.x * f, from.y + by.y * f})});
    }
    FrameWith({ButtonAt({from.x + by.x, from.y + by.y}, false)});
  }
};

TEST_F(LevelSelectEffectsTest, ButtonsPopInOneAfterAnotherAndRestAtTheirSize) {
  CompleteLevelsBefore(3);
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  ASSERT_TRUE(Click("Menu", "Play"));
  // Caught while the page is drawn: the first level is ahead of the ninth.
  ASSERT_TRUE(RunUntil([&] {
    LevelButtonAnimator* first = BodyOf({1, 0});
    return first && first->state() == LevelButtonAnimator::State::drawing && first->transform().localScale().x > 0.3f;
  }, 300));
  LevelButtonAnimator* first = BodyOf({1, 0});
  LevelButtonAnimator* ninth = BodyOf({1, 8});
  ASSERT_NE(ninth, nullptr);
  EXPECT_EQ(ninth->state(), LevelButtonAnimator::State::drawing);
  EXPECT_LT(ninth->transform().localScale().x, first->transform().localScale().x);
  EXPECT_GT(LevelButtonAnimator::PopDelay({1, 8}) - LevelButtonAnimator::PopDelay({1, 0}), 8 * 0.04f - 0.021f);
  // Settled, every button stands at its own size; the button itself (its hit area) was never
  // scaled away, so clicks always land.
  ASSERT_TRUE(SettleIn("LevelSelect"));
  Frames(60);
  for (int i = 0; i < 9; ++i) {
    LevelButtonAnimator* body = BodyOf({1, i});
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->state(), LevelButtonAnimator::State::normal) << i;
    EXPECT_NEAR(body->transform().localScale().x, 1, 1e-3) << i;
    EXPECT_NEAR(body->transform().localScale().y, 1, 1e-3) << i;
  }
}

TEST_F(LevelSelectEffectsTest, PagesSquashTheirButtonsInMotionAndStopDrawingFarFromView) {
  OpenSelection(16);  // world 1 won: the selection opens on world 2's first level
  ASSERT_NE(PageCanvas(2), nullptr);
  EXPECT_FALSE(PageCanvas(1)->enabled()) << "a page away";
  EXPECT_TRUE(PageCanvas(2)->enabled());
  SwipeWorlds* pager = FindComponent<SwipeWorlds>("LevelSelect");
  GameObject* backdrop = FindIn("LevelSelect", "WorldsBackdrop");
  ASSERT_NE(backdrop, nullptr);
  auto* row = pager->GetComponent<ui::RectTransform>();
  auto* back = backdrop->GetComponent<ui::RectTransform>();
  EXPECT_LT(back->anchoredPosition().x, -100);
  // The left arrow: on the way the buttons stretch sideways and flatten, and both pages draw.
  ASSERT_TRUE(Click("LevelSelect", "ArrowLeft"));
  float widest = 1, flattest = 1;
  bool bothDrawn = false;
  for (int i = 0; i < 60; ++i) {
    Frame();
    Vector3 s = BodyOf({2, 0})->transform().localScale();
    widest = std::max(widest, s.x);
    flattest = std::min(flattest, s.y);
    bothDrawn = bothDrawn || (PageCanvas(1)->enabled() && PageCanvas(2)->enabled());
    ASSERT_NEAR(back->anchoredPosition().x, row->anchoredPosition().x, 1e-3) << "the backdrop travels with the row " << i;
  }
  EXPECT_GT(widest, 1.02f);
  EXPECT_LT(flattest, 0.98f);
  EXPECT_NEAR(widest - 1, 1 - flattest, 1e-4);
  EXPECT_TRUE(bothDrawn);
  ASSERT_EQ(pager->state(), SwipeWorlds::State::relaxed);
  EXPECT_EQ(pager->positionIndex(), 0);
  EXPECT_TRUE(PageCanvas(1)->enabled());
  EXPECT_FALSE(PageCanvas(2)->enabled());
  EXPECT_NEAR(BodyOf({1, 0})->transform().localScale().x, 1, 1e-3) << "at rest, no squash";
  EXPECT_NEAR(back->anchoredPosition().x, 0, 1);
}

TEST_F(LevelSelectEffectsTest, APageDrawsOnlyWithinAPageOfTheVisibleArea) {
  OpenSelection(16);  // two pages
  SwipeWorlds* pager = FindComponent<SwipeWorlds>("LevelSelect");
  auto* row = pager->GetComponent<ui::RectTransform>();
  auto* hide = FindIn("LevelSelect", "World 2")->GetComponent<HideLevelsOffScreen>();
  ASSERT_NE(hide, nullptr);
  float w = pager->pageWidth();
  // World 2's page starts one page right of the row's origin: its distance is 1 + x / w.
  const struct {
    float rowX;  // in pages
    bool drawn;
  } cases[] = {{0, false}, {-0.02f, true}, {-0.5f, true}, {-1, true}, {-1.98f, true}, {-2.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rowX);
    pager->SetState(SwipeWorlds::State::relaxed);
    row->SetAnchoredPosition({c.rowX * w, row->anchoredPosition().y});
    hide->LateUpdate();
    EXPECT_NEAR(hide->distance(), std::abs(1 + c.rowX), 1e-3);
    EXPECT_EQ(PageCanvas(2)->enabled(), c.drawn);
  }
}

TEST_F(LevelSelectEffectsTest, PullingThePagesFarPastTheFirstWorldBacksOutWithoutATransition) {
  OpenSelection(3);
  GameObject* area = FindIn("LevelSelect", "WorldsArea");
  ASSERT_NE(area, nullptr);
  Rect r = area->GetComponent<ui::RectTransform>()->screenRect();
  Vector2 from{r.x + r.width * 0.1f, r.y + r.height * 0.5f};
  // A short pull springs back and stays.
  DragBy(from, {r.width * 0.35f, 0});
  Frames(40);
  EXPECT_EQ(Current(), "LevelSelect");
  EXPECT_TRUE(CanvasShown("LevelSelect"));
  // A long one backs out to the menu, at once.
  DragBy(from, {r.width * 0.65f, 0}, 14);
  bool covered = false;
  ASSERT_TRUE(RunUntil([&] {
    covered = covered || (TransitionCanvas::instance && TransitionCanvas::instance->isWorking());
    return Current() == "Menu" && Settled();
  }, 300));
  EXPECT_FALSE(covered);
  Frames(30);
  EXPECT_TRUE(CanvasShown("Menu"));
  EXPECT_FALSE(CanvasShown("LevelSelect"));
  EXPECT_EQ(SelectedName(), "Play");
  // Back in, the trigger works again.
  ASSERT_TRUE(Click("Menu", "Play"));
  ASSERT_TRUE(SettleIn("LevelSelect"));
  EXPECT_FALSE(FindIn("LevelSelect", "PullBack")->GetComponent<SwipeToNextLevel>()->isTriggered());
}

TEST_F(LevelSelectEffectsTest, OnAWideWindowThePullBackWaitsOutsideTheColumn) {
  // There the page before the first world lies inside the window, left of the pages' column.
  SetScreen(1920, 1080);
  OpenSelection(3);
  GameObject* pull = FindIn("LevelSelect", "PullBack");
  ASSERT_NE(pull, nullptr);
  Rect r = pull->GetComponent<ui::RectTransform>()->screenRect();
  EXPECT_GT(r.x + r.width / 2, 0) << "on screen, by the window's measure";
  Frames(60);
  EXPECT_EQ(Current(), "LevelSelect");
  EXPECT_FALSE(pull->GetComponent<SwipeToNextLevel>()->isTriggered());
}

struct SonyCase {
  const char* name;
  bool switchedOn;
  int levelsWon;
  bool unlocked;
};

class SonyLevelButtonTest : public LevelSelectEffectsTest, public testing::WithParamInterface<SonyCase> {};

TEST_P(SonyLevelButtonTest, ShownByItsSwitchLockedUntilWorldOneIsWon) {
  const SonyCase& c = GetParam();
  ASSERT_EQ(FeaturesManager::SetOverrides({{"showSonyLevel", c.switchedOn}}), "");
  OpenSelection(c.levelsWon);
  GameObject* g = FindIn("LevelSelect", "SonyLevel");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->activeInHierarchy(), c.switchedOn);
  MaybeSaveShot(std::string("sony-") + c.name);
  if (!c.switchedOn) return;
  auto* sony = g->GetComponent<SonyLevelButton>();
  EXPECT_EQ(sony->isUnlocked(), c.unlocked);
  EXPECT_EQ(sony->heartImage->gameObject().activeInHierarchy(), c.unlocked);
  EXPECT_EQ(sony->lockImage->gameObject().activeInHierarchy(), !c.unlocked);
  // No bonus level ships, so even an open one stays out of reach.
  EXPECT_FALSE(SonyLevelButton::HasLevel());
  EXPECT_FALSE(sony->button->interactable());
  _audio.Clear();
  ASSERT_TRUE(Click("LevelSelect", "SonyLevel"));
  Frames(4);
  EXPECT_EQ(_audio.CountEvent("ui_lock_locked"), c.unlocked ? 0u : 1u);
  if (!c.unlocked) { EXPECT_GT(std::abs(sony->lockImage->transform().localRotation()), 1.0f) << "the lock wiggles"; }
  Frames(60);
  EXPECT_NEAR(sony->lockImage->transform().localRotation(), 0, 1e-3);
  EXPECT_EQ(Current(), "LevelSelect");
  EXPECT_TRUE(Settled());
}

INSTANTIATE_TEST_SUITE_P(States, SonyLevelButtonTest,
                         testing::Values(SonyCase{"off", false, 16, false}, SonyCase{"locked", true, 15, false},
                                         SonyCase{"open", true, 16, true}),
                         [](const testing::TestParamInfo<SonyCase>& i) { return std::string(i.param.name); });

}  // namespace
