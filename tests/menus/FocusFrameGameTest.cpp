// The focus frame on the screens a keyboard or pad player reaches besides the menu and the level
// selection: the pause panel, its controls and assists pages, the completion panel. In the real
// game from its first scene (or a level started as the command line does), driven by keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MenuGameSupport.h"
#include "bubble/Bubble.h"
#include "elements/WinZone.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "menus/CompletionStatsDisplay.h"
#include "menus/PauseAnimation.h"
#include "menus/Selector.h"

using namespace engine;

namespace {

constexpr LevelInfo FIRST_LEVEL{1, 0};

class FocusFrameGameTest : public MenuGameTest {
 public:
  void PlayLevel(PlayType type) {
    StartLevel(FIRST_LEVEL, type);
    ASSERT_TRUE(SettleIn("LevelBase"));
    ASSERT_TRUE(RunUntil([] { return Bubble::instance && !Bubble::instance->isHidden() && !Bubble::instance->isDead(); }, 600));
  }
  void OpenPause() {
    PlayLevel(PlayType::story);
    KeyTap(SDLK_ESCAPE);
    ASSERT_TRUE(RunUntil([&] {
      PauseAnimation* panel = FindComponent<PauseAnimation>("Panel", "Settings");
      return Current() == "Settings" && Settled() && panel && panel->hasAppeared();
    }, 300));
  }
  void OpenCompletion() {
    PlayLevel(PlayType::replay);
    ASSERT_NE(WinZone::current(), nullptr);
    Bubble::instance->Spawn(WinZone::current()->transform().position());
    ASSERT_TRUE(RunUntil([&] {
      auto* d = FindComponent<CompletionStatsDisplay>("Panel", "Complete");
      return Current() == "Complete" && Settled() && d && d->isRevealed();
    }, 900));
  }
  static bool OnScreen(const std::string& name) {
    GameObject* g = Find(name, "Menu");
    if (!g) return false;
    Vector2 at = WindowPoint(*g);
    return at.x > 0 && at.x < WIDTH && at.y > 0 && at.y < HEIGHT;
  }
  // From the menu's play page by keys to the settings page, then its button to the page.
  void OpenSettingsPage(const std::string& button) {
    Start(Options());
    ASSERT_TRUE(SettleIn("Menu"));
    for (int i = 0; i < 4 && !OnScreen(button); ++i) {
      KeyTap(SDLK_RIGHT);
      RunUntil([&] { return OnScreen(button); }, 60);
    }
    ASSERT_TRUE(OnScreen(button));
    Frames(30);
    ASSERT_TRUE(Tap(button, "Menu"));
    ASSERT_TRUE(SettleIn(button));
  }
};

struct Screen {
  const char* scene;
  std::function<void(FocusFrameGameTest&)> open;
  SDL_Keycode move;
};

TEST_F(FocusFrameGameTest, KeysShowAFrameAroundTheFocusAndTheMouseHidesIt) {
  const Screen screens[] = {
      {"Settings", [](FocusFrameGameTest& t) { t.OpenPause(); }, SDLK_DOWN},
      {"Complete", [](FocusFrameGameTest& t) { t.OpenCompletion(); }, SDLK_RIGHT},
      {"Controls", [](FocusFrameGameTest& t) { t.OpenSettingsPage("Controls"); }, SDLK_DOWN},
      {"Assists", [](FocusFrameGameTest& t) { t.OpenSettingsPage("Assists"); }, SDLK_DOWN},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.scene);
    s.open(*this);
    if (HasFatalFailure()) return;
    Selector* frame = FindComponent<Selector>("Selector", s.scene);
    ASSERT_NE(frame, nullptr);
    KeyTap(s.move);
    Frames(60);  // the frame glides there
    ui::EventSystem* es = ui::EventSystem::current();
    ASSERT_NE(es, nullptr);
    GameObject* focus = es->currentSelectedGameObject();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(Find(focus->name(), s.scene), focus) << "the focus is on this screen";
    EXPECT_GT(frame->image->color().a, 0.5f);
    Rect around = frame->GetComponent<ui::RectTransform>()->screenRect();
    Rect control = focus->GetComponent<ui::RectTransform>()->screenRect();
    EXPECT_LT(around.x, control.x);
    EXPECT_GT(around.x + around.width, control.x + control.width);
    EXPECT_LT(around.y, control.y);
    EXPECT_GT(around.y + around.height, control.y + control.height);
    MaybeSaveShot("focus-" + std::string(s.scene));
    // A pointer player sees no frame.
    SDL_Event moved = Mouse(SDL_MOUSEMOTION, {30, 30});
    moved.motion.xrel = 4;
    loop.Queue(moved);
    Frames(2);
    EXPECT_EQ(frame->image->color().a, 0);
  }
}

// The pause panel lies over the level's Back and Pause buttons: walking up and sideways from
// its top row keeps the focus on the panel.
TEST_F(FocusFrameGameTest, TheFocusStaysOnThePausePanel) {
  OpenPause();
  const SDL_Keycode walks[][2] = {{SDLK_UP, SDLK_RIGHT}, {SDLK_UP, SDLK_LEFT}, {SDLK_RIGHT, SDLK_UP}};
  for (const auto& walk : walks)
    for (SDL_Keycode key : walk)
      for (int i = 0; i < 12; ++i) {
        KeyTap(key);
        Frames(2);
        GameObject* focus = ui::EventSystem::current()->currentSelectedGameObject();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(Find(focus->name(), "Settings"), focus) << focus->name() << " after " << i + 1 << " presses";
      }
}

// The menu's pages lie side by side: every move from a control of the settings page ends on that
// page (its controls or its edges, which turn the pages), never on a neighbour's control.
TEST_F(FocusFrameGameTest, EveryMoveFromTheSettingsPageStaysOnIt) {
  Start(Options());
  ASSERT_TRUE(SettleIn("Menu"));
  KeyTap(SDLK_RIGHT);  // from the play page to the settings page
  ASSERT_TRUE(RunUntil([] { return OnScreen("Settings/Music slider"); }, 120));
  Frames(60);
  GameObject* page = Find("SettingsPage", "Menu");
  ASSERT_NE(page, nullptr);
  auto onPage = [page](GameObject* g) {
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
      if (&t->gameObject() == page) return true;
    return false;
  };
  ui::EventSystem* es = ui::EventSystem::current();
  ASSERT_EQ(es->currentSelectedGameObject(), Find("Settings/Music slider", "Menu"));

  // Every link of every control, the language buttons and hidden clear buttons too.
  int controls = 0;
  for (ui::Selectable* s : page->GetComponentsInChildren<ui::Selectable>(true)) {
    if (s->gameObject().name().rfind("Edge", 0) == 0) continue;
    ++controls;
    for (ui::Selectable* next : {s->FindSelectableOnUp(), s->FindSelectableOnDown(), s->FindSelectableOnLeft(),
                                 s->FindSelectableOnRight()})
      if (next) {
        EXPECT_TRUE(onPage(&next->gameObject())) << s->gameObject().name() << " leads to " << next->gameObject().name();
      }
  }
  EXPECT_GE(controls, 16);

  // By keys: up from the top, down to the bottom and back; the frame follows on the page.
  Selector* frame = FindComponent<Selector>("Selector", "Menu");
  ASSERT_NE(frame, nullptr);
  const std::pair<SDL_Keycode, int> walks[] = {{SDLK_UP, 3}, {SDLK_DOWN, 14}, {SDLK_UP, 14}, {SDLK_UP, 2}};
  for (auto [key, presses] : walks)
    for (int i = 0; i < presses; ++i) {
      KeyTap(key);
      Frames(8);
      GameObject* focus = es->currentSelectedGameObject();
      ASSERT_TRUE(onPage(focus)) << (focus ? focus->name() : "nothing") << " after " << i + 1 << " presses";
    }
  Frames(60);
  EXPECT_EQ(es->currentSelectedGameObject(), Find("Settings/Music slider", "Menu"));
  EXPECT_TRUE(OnScreen("Settings/Music slider")) << "the page did not turn";
  EXPECT_GT(frame->image->color().a, 0.5f);
  MaybeSaveShot("focus-settings-page");
  // Down to the bottom row, whose ends lead to the page's edges.
  for (int i = 0; i < 14; ++i) {
    KeyTap(SDLK_DOWN);
    Frames(4);
  }
  ui::Selectable* last = es->currentSelectedGameObject()->GetComponent<ui::Selectable>();
  ASSERT_NE(last, nullptr);
  while (ui::Selectable* r = last->FindSelectableOnRight()) {
    if (r->gameObject().name() == "EdgeRight") break;
    last = r;
  }
  EXPECT_EQ(last->gameObject().name(), "Assists");
}

}  // namespace
