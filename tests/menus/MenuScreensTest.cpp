#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/ui/Button.h"
#include "menus/Echelon.h"
#include "menus/LevelButton.h"
#include "menus/ScrollWheelTile.h"
#include "menus/SwipeMenus.h"
#include "platform/LocalizationManager.h"

using namespace engine;

namespace {

// Every page of the menu and the level selection, on a phone and on a wide screen: each page is
// drawn when it is current and its controls sit inside the visible column. With MULLOOP_SCENE_SHOTS set
// the screens are also written out for looking at.
struct ScreenCase {
  const char* name;
  int width, height;
  const char* language = "en";  // the longer German and French terms must fit too
};

// Puts the language back whatever happens in the test.
struct LanguageGuard {
  ~LanguageGuard() { LocalizationManager::SetCurrentLanguage("en"); }
};

class MenuScreensTest : public MenuTest, public testing::WithParamInterface<ScreenCase> {
 protected:
  // Every drawn button of the scene whose middle is in the visible column lies wholly inside it
  // (the buttons of neighbouring pages are outside it, clipped).
  static void ExpectButtonsInside(const std::string& scene) {
    Scene* s = SceneManager::GetSceneByName(scene);
    ASSERT_NE(s, nullptr);
    GameObject* columnObject = FindIn(scene, "Column");
    ASSERT_NE(columnObject, nullptr);
    Rect column = columnObject->GetComponent<ui::RectTransform>()->screenRect();
    ASSERT_LE(column.x + column.width, Screen::width() + 1);
    int checked = 0;
    for (GameObject* root : s->GetRootGameObjects())
      for (ui::Button* b : root->GetComponentsInChildren<ui::Button>()) {
        ui::Canvas* c = b->GetComponentInParent<ui::Canvas>();
        if (!c || !c->enabled()) continue;
        Rect r = b->GetComponent<ui::RectTransform>()->screenRect();
        float mid = r.x + r.width / 2;
        if (mid < column.x || mid > column.x + column.width) continue;
        ++checked;
        EXPECT_GE(r.x, column.x - 1) << b->gameObject().name();
        EXPECT_LE(r.x + r.width, column.x + column.width + 1) << b->gameObject().name();
        EXPECT_GE(r.y, -1) << b->gameObject().name();
        EXPECT_LE(r.y + r.height, Screen::height() + 1) << b->gameObject().name();
      }
    EXPECT_GT(checked, 0);
  }
};

TEST_P(MenuScreensTest, EveryPageIsDrawnWithItsButtonsOnScreen) {
  const ScreenCase& c = GetParam();
  SetScreen(c.width, c.height);
  CompleteLevelsBefore(3);
  StartGame();
  ASSERT_TRUE(SettleIn("Menu"));
  LanguageGuard guard;
  ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(c.language));
  Frames(2);
  auto* placer = FindComponent<ScrollWheelTilePlacer>("Menu");
  auto* pager = FindComponent<SwipeMenus>("Menu");
  ASSERT_NE(placer, nullptr);
  const char* pages[] = {"comics", "stats", "play", "settings", "credits"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(pages[i]);
    placer->ScrollToTile(i);
    ASSERT_TRUE(RunUntil([&] { return pager->state() == SwipeMenus::State::relaxed && placer->GetCurrentTile() == i; }, 300));
    Frames(40);
    Echelon* page = placer->tiles()[static_cast<size_t>(i)]->echelon();
    EXPECT_TRUE(page->isActive());
    EXPECT_TRUE(page->canvas->enabled());
    ExpectButtonsInside("Menu");
    MaybeSaveShot(std::string("menu-") + pages[i] + "-" + c.name);
  }
  placer->ScrollToTile(2);
  ASSERT_TRUE(RunUntil([&] { return pager->state() == SwipeMenus::State::relaxed && placer->GetCurrentTile() == 2; }, 300));
  ASSERT_TRUE(Click("Menu", "Play"));
  ASSERT_TRUE(SettleIn("LevelSelect"));
  ExpectButtonsInside("LevelSelect");
  MaybeSaveShot(std::string("level-select-") + c.name);
  // A completed level shows its best.
  FindIn("LevelSelect", "Level 1-1")->GetComponent<LevelButton>()->Click();
  Frames(30);
  MaybeSaveShot(std::string("level-select-best-") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuScreensTest,
                         testing::Values(ScreenCase{"540x960", 540, 960}, ScreenCase{"1920x1080", 1920, 1080},
                                         ScreenCase{"540x960-de", 540, 960, "de"}, ScreenCase{"540x960-fr", 540, 960, "fr"}),
                         [](const auto& info) {
                           std::string name = std::string(info.param.name).substr(0, info.param.name[0] == '5' ? 3 : 4);
                           std::string language = info.param.language;
                           return language == "en" ? name : name + "_" + language;
                         });

}  // namespace
