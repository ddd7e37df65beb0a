// The level selection's layout on phones, wide screens and small windows, with and without a
// selected level, in the real game from its first scene: rows of levels whole in their page, every
// button and label inside the screen and its own rectangle, the panel in one state at a time.
// With MULLOOP_SCENE_SHOTS set the screens are written out for looking at.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuTestSupport.h"
#include "engine/render/Typesetter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "menus/LevelButton.h"
#include "menus/LevelButtonSpawner.h"
#include "menus/LevelInfoDisplay.h"
#include "menus/LevelSelectHint.h"
#include "menus/VerticalScrollable.h"
#include "menus/WorldButtonSpawner.h"
#include "platform/DeveloperMode.h"
#include "platform/LocalizationManager.h"

using namespace engine;

namespace {

struct ScreenCase {
  const char* name;
  int width, height;
  bool developer;
  LevelInfo current;  // the save's current level; (1, 3) follows the three won levels
  bool selected;      // a level is selected when the screen has settled
};

class LevelSelectScreensTest : public MenuTest, public testing::WithParamInterface<ScreenCase> {
 protected:
  void TearDown() override {
    DeveloperMode::isDevMode = false;
    MenuTest::TearDown();
  }
  static Rect ScreenRectOf(Component* c) { return c->GetComponent<ui::RectTransform>()->screenRect(); }
  // What is drawn of a level button (its face, ring, number, star, editing buttons), on screen.
  static Rect DrawnRect(LevelButton& b) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (ui::Graphic* g : b.gameObject().GetComponentsInChildren<ui::Graphic>()) {
      if (!g->gameObject().activeInHierarchy() || g->color().a < 0.01f) continue;
      Rect r = ScreenRectOf(g);
      x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
      x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  static bool Shown(GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    ui::Canvas* c = g.GetComponentInParent<ui::Canvas>();
    return c && c->enabled();
  }
};

// The pointer hint under the title keeps to its one line in every language, as drawn (the French
// one wrapped onto the title).
class LevelSelectHintTest : public MenuTest, public testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override {
    LocalizationManager::SetCurrentLanguage("en");
    MenuTest::TearDown();
  }
};

TEST_P(LevelSelectHintTest, TheHintKeepsToItsLine) {
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(GetParam()));
  SetScreen(540, 960);
  CompleteLevelsBefore(3);
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  ASSERT_TRUE(Click("Menu", "Play"));
  ASSERT_TRUE(SettleIn("LevelSelect"));
  GameObject* hint = FindIn("LevelSelect", "PointerHint");
  ASSERT_NE(hint, nullptr);
  auto* text = hint->GetComponentInChildren<ui::Text>();
  ASSERT_NE(text, nullptr);
  Vector2 box = text->rectTransform()->size();
  float ppu = text->canvas()->rootCanvas()->scaleFactor;
  Vector2 used = Typesetter::Measure(text->text(), text->style(), box.x, ppu);
  EXPECT_LE(used.y, box.y + 0.5f / ppu) << text->text();
  EXPECT_LE(used.x, box.x + 0.5f / ppu) << text->text();
}

INSTANTIATE_TEST_SUITE_P(Languages, LevelSelectHintTest, testing::Values("en", "de", "fr"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(LevelSelectScreensTest, NothingIsCutOffAndThePanelShowsOneState) {
  const ScreenCase& c = GetParam();
  SetScreen(c.width, c.height);
  DeveloperMode::isDevMode = c.developer;
  CompleteLevelsBefore(3);
  ProgressLoaderSaver::SetCurrentLevel(c.current);
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  ASSERT_TRUE(Click("Menu", "Play"));
  ASSERT_TRUE(SettleIn("LevelSelect"));
  Frames(30);
  MaybeSaveShot(std::string("level-select-layout-") + c.name);

  Scene* scene = SceneManager::GetSceneByName("LevelSelect");
  ASSERT_NE(scene, nullptr);
  Rect column = ScreenRectOf(FindIn("LevelSelect", "Column")->GetComponent<ui::RectTransform>());
  const float slack = 1;

  // The page in view: its levels' rows lie wholly inside the viewport or wholly outside it.
  auto* worlds = FindComponent<WorldButtonSpawner>("LevelSelect");
  ASSERT_NE(worlds, nullptr);
  ASSERT_GT(worlds->pageCount(), 0);
  int pagesInView = 0;
  for (const Ref<LevelButtonSpawner>& p : worlds->pages()) {
    int inView = 0;
    LevelButtonSpawner* page = p.Get();
    ASSERT_NE(page, nullptr);
    VerticalScrollable* list = page->verticalScrollable.Get();
    Rect view = ScreenRectOf(list->viewport.Get());
    if (view.x + view.width / 2 < column.x || view.x + view.width / 2 > column.x + column.width) continue;
    EXPECT_GE(view.y, -slack);
    for (const Ref<LevelButton>& b : page->levelButtons()) {
      Rect r = DrawnRect(*b.Get());
      bool inside = r.y >= view.y - slack && r.y + r.height <= view.y + view.height + slack;
      bool outside = r.y >= view.y + view.height - slack || r.y + r.height <= view.y + slack;
      EXPECT_TRUE(inside || outside) << b->gameObject().name() << " cut at the viewport's edge";
      if (inside) ++inView;
    }
    EXPECT_GE(inView, 2 * list->slotColumns) << "at least two whole rows of levels in view";
    ++pagesInView;
  }
  EXPECT_EQ(pagesInView, 1);


  // Every shown button of the column lies inside it and on the screen, and its label fits it.
  int buttons = 0;
  for (GameObject* root : scene->GetRootGameObjects())
    for (ui::Button* b : root->GetComponentsInChildren<ui::Button>()) {
      if (!Shown(b->gameObject())) continue;
      Rect r = ScreenRectOf(b);
      float mid = r.x + r.width / 2;
      if (mid < column.x || mid > column.x + column.width) continue;  // a neighbouring page
      SCOPED_TRACE(b->gameObject().name());
      // Scrolled out of its page's view, masked: else wholly inside the view.
      if (ui::RectMask2D* mask = b->GetComponentInParent<ui::RectMask2D>(); mask && mask->GetComponent<ui::Canvas>() == nullptr &&
                                                                         b->GetComponentInParent<LevelButton>()) {
        Rect m = ScreenRectOf(mask);
        float midY = r.y + r.height / 2;
        if (midY < m.y || midY > m.y + m.height) continue;
        EXPECT_GE(r.y, m.y - slack);
        EXPECT_LE(r.y + r.height, m.y + m.height + slack);
      }
      ++buttons;
      EXPECT_GE(r.x, column.x - slack);
      EXPECT_LE(r.x + r.width, column.x + column.width + slack);
      EXPECT_GE(r.y, -slack);
      EXPECT_LE(r.y + r.height, Screen::height() + slack);
      for (ui::Text* t : b->gameObject().GetComponentsInChildren<ui::Text>()) {
        if (!t->gameObject().activeInHierarchy() || t->text().empty()) continue;
        Vector2 box = t->rectTransform()->size();
        Vector2 used = t->Measure(box.x);
        EXPECT_LE(used.x, box.x + slack) << t->text();
        EXPECT_LE(used.y, box.y + slack) << t->text();
      }
    }
  EXPECT_GE(buttons, 2);

  // The panel: the chosen level's best or its first-play line, or the request for a level.
  auto* panel = FindComponent<LevelInfoDisplay>("LevelSelect");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(LevelButton::selectedLevelButton() != nullptr, c.selected);
  EXPECT_EQ(panel->showsNothing(), !c.selected);
  EXPECT_EQ(panel->playButton->gameObject().activeSelf(), c.selected);
  EXPECT_FALSE(panel->statsArea->activeSelf());  // nothing won is selected here
  EXPECT_FALSE(panel->challengeArea->activeSelf() && !c.selected);
  ASSERT_TRUE(panel->notPlayedText->gameObject().activeSelf());
  EXPECT_EQ(panel->notPlayedText->GetComponent<ui::LocalizedText>()->term(),
            c.selected ? "LevelSelect/NotPlayed" : "LevelSelect/ChooseLevel");
  EXPECT_EQ(panel->levelText->GetComponent<ui::LocalizedText>()->term(),
            c.selected ? "LevelSelect/Level" : "LevelSelect/NoLevel");

  // The pointer hint speaks of more worlds only when there are more pages.
  auto* hint = FindComponent<LevelSelectHint>("LevelSelect");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text->term(), worlds->pageCount() > 1 ? LevelSelectHint::MANY_PAGES_TERM : LevelSelectHint::ONE_PAGE_TERM);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LevelSelectScreensTest,
    testing::Values(ScreenCase{"540x960", 540, 960, false, {1, 3}, true},
                    ScreenCase{"1920x1080", 1920, 1080, false, {1, 3}, true},
                    ScreenCase{"1000x600", 1000, 600, false, {1, 3}, true},
                    ScreenCase{"540x1170", 540, 1170, false, {1, 3}, true},
                    ScreenCase{"no-page-540x960", 540, 960, false, {3, 0}, false},
                    ScreenCase{"developer-540x960", 540, 960, true, {1, 3}, false},
                    ScreenCase{"developer-1000x600", 1000, 600, true, {1, 3}, false},
                    ScreenCase{"developer-1920x1080", 1920, 1080, true, {1, 3}, false}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

}  // namespace
