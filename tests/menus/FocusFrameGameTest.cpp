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

}  // namespace
