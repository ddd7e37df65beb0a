#include <gtest/gtest.h>

#include <cmath>

#include "MenuTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/BackButton.h"
#include "menus/Echelon.h"
#include "menus/LevelButton.h"
#include "menus/LevelButtonSpawner.h"
#include "menus/LevelInfoDisplay.h"
#include "menus/ScrollWheelTile.h"
#include "menus/Selector.h"
#include "menus/SwipeMenus.h"
#include "menus/SwipeWorlds.h"
#include "menus/VerticalScrollable.h"
#include "menus/WorldButtonSpawner.h"
#include "platform/FeaturesManager.h"
#include "scenes/SceneAssets.h"

using namespace engine;

namespace {

// --- Level selection -------------------------------------------------------------------------------

class LevelSelectTest : public MenuTest {
 protected:
  // The selection shown on a save where the levels of world 1 before `upTo` are won.
  void OpenSelection(int upTo) {
    CompleteLevelsBefore(upTo);
    StartGame();
    ASSERT_TRUE(SettleIn("Menu"));
    ASSERT_TRUE(Click("Menu", "Play"));
    ASSERT_TRUE(SettleIn("LevelSelect"));
  }
  static LevelButton* ButtonOf(int level) {
    GameObject* g = FindIn("LevelSelect", "Level 1-" + std::to_string(level));
    return g ? g->GetComponent<LevelButton>() : nullptr;
  }
  static LevelInfo Selected() {
    LevelButton* b = LevelButton::selectedLevelButton();
    return b ? b->levelInfo() : LevelInfo{-1, -1};
  }
};

TEST_F(LevelSelectTest, LevelsOpenOneAfterAnotherWithStarsThumbnailsAndLocks) {
  OpenSelection(3);
  WorldButtonSpawner* pages = FindComponent<WorldButtonSpawner>("LevelSelect");
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->pageCount(), 1);  // only world 1 exists among the story's worlds
  LevelButtonSpawner* page = pages->GetLevelButtonSpawner(1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->buttonCount(), 16);
  const struct {
    int level;
    bool locked, star;
  } cases[] = {{0, false, true}, {2, false, true}, {3, false, false}, {4, true, false}, {15, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    LevelButton* b = ButtonOf(c.level);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->isLocked(), c.locked);
    EXPECT_EQ(b->starImage->gameObject().activeSelf(), c.star);
    EXPECT_EQ(b->lockedImage->gameObject().activeSelf(), c.locked);
    // The open ones carry their level's thumbnail; the locked ones none.
    EXPECT_EQ(b->silhuetteSprite() != nullptr, !c.locked);
  }
}

TEST_F(LevelSelectTest, ALockedLevelWigglesItsLockAndRefuses) {
  OpenSelection(2);
  LevelButton* locked = ButtonOf(5);
  ASSERT_NE(locked, nullptr);
  _audio.Clear();
  float before = locked->lockedImage->transform().localRotation();
  locked->Click();
  Frames(6);
  EXPECT_EQ(_audio.CountEvent("ui_lock_locked"), 1u);
  EXPECT_GT(std::abs(locked->lockedImage->transform().localRotation() - before), 1.0f);  // mid-wiggle
  Frames(40);
  EXPECT_NEAR(locked->lockedImage->transform().localRotation(), before, 0.01f);
  EXPECT_FALSE(locked->isSelected());
  EXPECT_EQ(Current(), "LevelSelect");
  EXPECT_EQ(CurrentLevel::levelInfo(), (LevelInfo{1, 2}));
}

TEST_F(LevelSelectTest, TheToggleAndTheLevelDecideThePlayMode) {
  OpenSelection(3);
  LevelInfoDisplay* panel = FindComponent<LevelInfoDisplay>("LevelSelect");
  ASSERT_NE(panel, nullptr);
  ui::Toggle* toggle = panel->challengeToggle.Get();
  ASSERT_NE(toggle, nullptr);
  // Not completed, in a world with a story: story play, no toggle, no statistics.
  EXPECT_EQ(Selected(), (LevelInfo{1, 3}));
  EXPECT_EQ(CurrentLevel::playType, PlayType::story);
  EXPECT_FALSE(toggle->gameObject().activeInHierarchy());
  EXPECT_FALSE(panel->statsArea->activeSelf());
  // A completed level: replay, its best shown, the toggle offered.
  ButtonOf(1)->Click();
  Frames(3);
  EXPECT_EQ(CurrentLevel::playType, PlayType::replay);
  EXPECT_TRUE(toggle->gameObject().activeInHierarchy());
  EXPECT_TRUE(panel->statsArea->activeSelf());
  EXPECT_EQ(panel->timeText->text(), "11.50");
  EXPECT_EQ(panel->jumpText->text(), "4");
  // The toggle on: challenge play, with its sound and the challenge symbol on the button.
  _audio.Clear();
  toggle->SetIsOn(true);
  EXPECT_EQ(CurrentLevel::playType, PlayType::challenge);
  EXPECT_EQ(_audio.CountEvent("ui_challenge"), 1u);
  EXPECT_EQ(ButtonOf(1)->playImage->sprite, ButtonOf(1)->lonelynessSprite);
  // Never played in challenge: the statistics go, the toggle stays.
  EXPECT_FALSE(panel->statsArea->activeSelf());
  EXPECT_TRUE(panel->challengeArea->activeSelf());
  // The pad's Start flips it back.
  PadPress(GamepadButton::start);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(CurrentLevel::playType, PlayType::replay);
}

TEST_F(LevelSelectTest, TheStickWrapsAroundTheWorldsLevels) {
  OpenSelection(16);  // every level of world 1 won
  ButtonOf(0)->Select();
  StickPush({0, 1});  // up from the first level: the last of the slice's levels
  EXPECT_EQ(Selected(), (LevelInfo{1, 15}));
  StickPush({0, -1});  // down from the last: the first
  EXPECT_EQ(Selected(), (LevelInfo{1, 0}));
  StickPush({1, 0});  // right: world 2's page, at its first level
  EXPECT_EQ(Selected(), (LevelInfo{2, 0}));
  StickPush({-1, 0});  // and left: back to world 1
  EXPECT_EQ(Selected().worldNum, 1);
}

TEST_F(LevelSelectTest, AHeldStickRepeatsAfterALongerFirstWait) {
  OpenSelection(16);
  ButtonOf(0)->Select();
  // Held down: one step at once, the next only after 0.13 + 0.15 s, then every 0.13 s.
  FrameWith({StickEvent(GamepadAxis::leftY, 1)});
  EXPECT_EQ(Selected(), (LevelInfo{1, 1}));
  Frames(15);  // 0.25 s
  EXPECT_EQ(Selected(), (LevelInfo{1, 1}));
  Frames(3);  // past 0.28 s
  EXPECT_EQ(Selected(), (LevelInfo{1, 2}));
  Frames(9);  // past 0.13 s more
  EXPECT_EQ(Selected(), (LevelInfo{1, 3}));
  FrameWith({StickEvent(GamepadAxis::leftY, 0)});
  EXPECT_EQ(LevelButton::lastControllerInput(), -1);
}

TEST_F(LevelSelectTest, TheWheelScrollsTheColumnAndItSpringsBackAtTheEnds) {
  OpenSelection(1);
  VerticalScrollable* list = FindComponent<VerticalScrollable>("LevelSelect");
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->maxScroll(), 0);
  list->SetPosition({1, 0}, true);
  Vector2 over = CentreOf(&list->viewport->gameObject());
  FrameWith({MouseAt(over)});
  for (int i = 0; i < 6; ++i) FrameWith({input_events::Wheel(0, -1)});
  Frames(60);
  EXPECT_GT(list->scroll(), 100);
  EXPECT_LE(list->scroll(), list->maxScroll() + 1);
  // Far past the top it comes back to 0.
  list->SetScroll(-300);
  list->SetState(VerticalScrollable::State::inMotion);
  Frames(90);
  EXPECT_NEAR(list->scroll(), 0, 1);
}

TEST_F(LevelSelectTest, AFlingMovesAtMostOnePageFromWhereThePagerWasHeading) {
  OpenSelection(1);
  SwipeWorlds* pager = FindComponent<SwipeWorlds>("LevelSelect");
  ASSERT_NE(pager, nullptr);
  // A row of four pages to fling over.
  auto* rt = pager->GetComponent<ui::RectTransform>();
  float w = pager->pageWidth();
  rt->SetSizeDelta({4 * w, rt->sizeDelta().y});
  const struct {
    float from, fling, expected;
  } cases[] = {{0, -5000, -1}, {-1, -5000, -2}, {-1, 5000, 0}, {0, 5000, 0}, {-3, -5000, -3}, {-1.3f, 0, -1}, {-1.6f, 0, -2}};
  // No frames run meanwhile: the page row keeps the width given to it.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.fling);
    float previous = std::round(c.from);
    // Heading for the previous page: let go there, a page at a time.
    for (int step = 0; step < 4; ++step) {
      rt->SetAnchoredPosition({previous * w, rt->anchoredPosition().y});
      pager->SetState(SwipeWorlds::State::inMotion);
    }
    ASSERT_NEAR(pager->targetPosition().x / w, previous, 0.001f);
    // Dragged to `from`, then let go with a fling.
    pager->SetState(SwipeWorlds::State::relaxed);
    ui::PointerEventData data(nullptr);
    pager->OnBeginDrag(data);
    ASSERT_EQ(pager->state(), SwipeWorlds::State::dragging);
    data.delta = {c.fling, 0};
    pager->OnDrag(data);
    rt->SetAnchoredPosition({c.from * w, rt->anchoredPosition().y});
    pager->OnEndDrag(data);
    EXPECT_NEAR(pager->targetPosition().x / w, c.expected, 0.001f);
  }
}

TEST_F(LevelSelectTest, AClickOnEmptySpaceKeepsTheControllerFocus) {
  OpenSelection(3);
  ASSERT_EQ(SelectedName(), "Level 1-3");
  // The page background between the buttons and the title.
  GameObject* page = FindIn("LevelSelect", "Background");
  ASSERT_NE(page, nullptr);
  Rect r = page->GetComponent<ui::RectTransform>()->screenRect();
  ClickAt({r.x + 6, r.y + r.height / 2});
  Frames(2);
  EXPECT_EQ(SelectedName(), "Level 1-3");
  EXPECT_EQ(Selected(), (LevelInfo{1, 3}));
}

// --- Main menu -------------------------------------------------------------------------------------

class MainMenuTest : public MenuTest {
 protected:
  void OpenMenu() {
    StartGame();
    ASSERT_TRUE(SettleIn("Menu"));
    placer = FindComponent<ScrollWheelTilePlacer>("Menu");
    pager = FindComponent<SwipeMenus>("Menu");
    ASSERT_NE(placer, nullptr);
    ASSERT_NE(pager, nullptr);
  }
  bool SettlePager() {
    return RunUntil([&] { return pager->state() == SwipeMenus::State::relaxed; }, 300);
  }
  ScrollWheelTilePlacer* placer = nullptr;
  SwipeMenus* pager = nullptr;
};

TEST_F(MainMenuTest, ItOpensOnThePlayPageWithItsTileCurrent) {
  OpenMenu();
  EXPECT_EQ(placer->GetCurrentTile(), 2);
  ASSERT_EQ(placer->tiles().size(), 5u);
  EXPECT_NEAR(pager->transitionPosition(), -2, 0.001f);
  Echelon* play = placer->tiles()[2]->echelon();
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->isActive());
  // The current tile is the widest.
  Frames(2);
  for (size_t i = 0; i < 5; ++i)
    if (i != 2) { EXPECT_LT(placer->tiles()[i]->preferredWidth(), placer->tiles()[2]->preferredWidth()); }
}

TEST_F(MainMenuTest, PagesFarFromTheCentreStopDrawing) {
  OpenMenu();
  // From the play page (index 2): pages 1 and 3 are one page away, 0 and 4 two.
  const bool drawn[] = {false, true, true, true, false};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(placer->tiles()[i]->echelon()->canvas->enabled(), drawn[i]) << i;
  // The rule itself, at the edge.
  Echelon* page = placer->tiles()[0]->echelon();
  for (auto [t, on] : {std::pair{1.39f, true}, {1.4f, false}, {-1.39f, true}, {-1.41f, false}, {0.0f, true}}) {
    page->SetTransition(t);
    EXPECT_EQ(page->canvas->enabled(), on) << t;
  }
}

TEST_F(MainMenuTest, ATilePressScrollsToItsPageAndThePlayTileWhenCurrentOpensTheSelection) {
  OpenMenu();
  _audio.Clear();
  // The settings tile: the pager goes there, the settings page becomes the active one.
  ASSERT_TRUE(Click("Menu", "Tile"));  // the first tile: comics
  ASSERT_TRUE(SettlePager());
  Frames(5);
  EXPECT_EQ(placer->GetCurrentTile(), 0);
  EXPECT_NEAR(pager->transitionPosition(), 0, 0.01f);
  EXPECT_GE(_audio.CountEvent("ui_pop_up"), 1u);
  EXPECT_EQ(Current(), "Menu");
  // Back to play by its tile; pressed again while current it opens the level selection.
  placer->tiles()[2]->ScrollToThis();
  ASSERT_TRUE(SettlePager());
  Frames(5);
  ASSERT_EQ(placer->GetCurrentTile(), 2);
  placer->tiles()[2]->ScrollToThis();
  ASSERT_TRUE(RunUntil([] { return Current() == "LevelSelect" || Current() == "LevelBase"; }, 300));
}

TEST_F(MainMenuTest, TheBackKeyQuitsFromThePlayTileAndElseGoesBackToIt) {
  OpenMenu();
  int quits = 0;
  Subscription quit(AndroidExit::OnQuit, [&] { ++quits; });
  placer->ScrollToTile(4);
  ASSERT_TRUE(SettlePager());
  Frames(5);
  ASSERT_EQ(placer->GetCurrentTile(), 4);
  Key(KeyCode::escape);
  ASSERT_TRUE(SettlePager());
  Frames(5);
  EXPECT_EQ(placer->GetCurrentTile(), 2);
  EXPECT_EQ(quits, 0);
  Key(KeyCode::escape);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(AppSettings::quitRequested);
  AppSettings::quitRequested = false;
}

TEST_F(MainMenuTest, ControllerStepsAtTheLastPageNudgeInsteadOfMoving) {
  OpenMenu();
  pager->IncreasePosition(-1);
  pager->IncreasePosition(-1);
  ASSERT_TRUE(SettlePager());
  Frames(5);
  ASSERT_EQ(placer->GetCurrentTile(), 4);
  float x = pager->GetComponent<ui::RectTransform>()->anchoredPosition().x;
  float target = pager->targetPosition().x;
  pager->IncreasePosition(-1);
  EXPECT_EQ(pager->targetPosition().x, target);
  EXPECT_NEAR(pager->GetComponent<ui::RectTransform>()->anchoredPosition().x, x - SwipeMenus::NUDGE, 0.01f);
  ASSERT_TRUE(SettlePager());
  EXPECT_NEAR(pager->GetComponent<ui::RectTransform>()->anchoredPosition().x, target, 0.01f);
}

TEST_F(MainMenuTest, ArrowKeysTurnThePagesAndTheFocusFollows) {
  OpenMenu();
  ASSERT_EQ(SelectedName(), "Play");
  Key(KeyCode::rightArrow);
  ASSERT_TRUE(SettlePager());
  Frames(10);
  EXPECT_EQ(placer->GetCurrentTile(), 3);  // settings
  Echelon* settings = placer->tiles()[3]->echelon();
  ASSERT_NE(settings->defaultSelectedObject.Get(), nullptr);
  EXPECT_EQ(SelectedName(), settings->defaultSelectedObject->name());
  // The settings' sliders take left and right for their values; the pad's B goes home.
  PadPress(GamepadButton::b);
  ASSERT_TRUE(SettlePager());
  Frames(10);
  EXPECT_EQ(placer->GetCurrentTile(), 2);
  EXPECT_EQ(SelectedName(), "Play");
  // Left of the play page: the progress page, whose title holds the focus.
  Key(KeyCode::leftArrow);
  ASSERT_TRUE(SettlePager());
  Frames(10);
  EXPECT_EQ(placer->GetCurrentTile(), 1);
  EXPECT_EQ(SelectedName(), placer->tiles()[1]->echelon()->defaultSelectedObject->name());
  Key(KeyCode::rightArrow);
  ASSERT_TRUE(SettlePager());
  Frames(10);
  EXPECT_EQ(placer->GetCurrentTile(), 2);
  EXPECT_EQ(SelectedName(), "Play");
}

TEST_F(MainMenuTest, AClickOnEmptySpaceKeepsTheFocus) {
  OpenMenu();
  ASSERT_EQ(SelectedName(), "Play");
  ClickAt({10, static_cast<float>(Screen::height()) - 300});
  Frames(2);
  EXPECT_EQ(SelectedName(), "Play");
}

}  // namespace

namespace {

TEST_F(MainMenuTest, TheFocusFrameGlidesToTheFocusForKeysAndStaysHiddenForTheMouse) {
  OpenMenu();
  Selector* frame = FindComponent<Selector>("Menu");
  ASSERT_NE(frame, nullptr);
  Key(KeyCode::downArrow);  // the keyboard in use; the play button keeps the focus
  Frames(60);
  EXPECT_GT(frame->image->color().a, 0.5f);
  Rect around = frame->GetComponent<ui::RectTransform>()->screenRect();
  Rect play = FindIn("Menu", "Play")->GetComponent<ui::RectTransform>()->screenRect();
  EXPECT_LT(around.x, play.x);
  EXPECT_GT(around.x + around.width, play.x + play.width);
  EXPECT_LT(around.y, play.y);
  EXPECT_GT(around.y + around.height, play.y + play.height);
  FrameWith({MouseAt({20, 20})});
  Frames(2);
  EXPECT_EQ(frame->image->color().a, 0);
}

}  // namespace

namespace {

TEST_F(MainMenuTest, TheTintDeepensAwayFromThePlayPage) {
  OpenMenu();
  ui::Image* tint = FindIn("Menu", "Overlay")->GetComponent<ui::Image>();
  Frames(2);
  EXPECT_NEAR(tint->color().a, 0, 0.01f);
  const struct {
    int tile;
    float alpha;
  } cases[] = {{1, 0.18f}, {0, 0.18f}, {3, 0.18f}, {2, 0}};
  for (const auto& c : cases) {
    placer->ScrollToTile(c.tile);
    ASSERT_TRUE(SettlePager());
    Frames(2);
    EXPECT_NEAR(tint->color().a, c.alpha, 0.01f) << c.tile;
  }
  // Half-way between two pages, half the tint.
  pager->GetComponent<ui::RectTransform>()->SetAnchoredPosition({-1.5f * pager->xIntervals, 0});
  Frame();
  EXPECT_NEAR(tint->color().a, 0.09f, 0.01f);
}

}  // namespace

namespace {

TEST_F(MainMenuTest, AResizedWindowKeepsThePageAndItsWidth) {
  OpenMenu();
  float before = pager->xIntervals;
  SetScreen(720, 960);
  Frames(30);
  GameObject* column = FindIn("Menu", "Column");
  float width = column->GetComponent<ui::RectTransform>()->rect().width;
  EXPECT_GT(width, before + 100);
  EXPECT_NEAR(pager->xIntervals, width, 0.5f);
  EXPECT_EQ(placer->GetCurrentTile(), 2);
  EXPECT_NEAR(pager->transitionPosition(), -2, 0.01f);
  // The play page fills the column again: its button sits in the middle.
  Rect play = FindIn("Menu", "Play")->GetComponent<ui::RectTransform>()->screenRect();
  EXPECT_NEAR(play.x + play.width / 2, Screen::width() / 2.0f, 2);
}

}  // namespace
