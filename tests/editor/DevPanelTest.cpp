// The editor's developer panel in the real game: there only in developer mode, it zooms the view
// and hides the interface (keeping itself) for clean pictures of the level.
#include <gtest/gtest.h>

#include "editor/EditorUi.h"
#include "editor/InSceneBuilder.h"
#include "editor/LevelEditor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "level/BlueprintHolder.h"
#include "level/LevelSection.h"
#include "platform/DeveloperMode.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/CameraManager.h"
#include "support/GameDriver.h"

using namespace engine;

namespace {

// Starts the real game in the editor on level 1-0, with developer mode on or off, and works its
// controls by tapping screen positions. Open has to come first, because the taps go through the
// driver it creates. Buttons are looked up in the driver's list of clickable things, so a missing
// entry is how a test sees that a control is absent or hidden.
class DevPanelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The game is destroyed before the static state it ran on is reset, so its teardown still
    // finds that state.
    _game.reset();
    DeveloperMode::isDevMode = false;
    DeveloperMode::HideUI(false);
    BlueprintHolder::Reset();
    ProgressLoaderSaver::Reset();
    CurrentLevel::Reset();
  }
  void Open(bool developer) {
    // The mode and the level are set before the driver is constructed, so the game starts with
    // both in place.
    DeveloperMode::isDevMode = developer;
    GameDriver::editorLevel = LevelInfo{1, 0};
    _game = std::make_unique<GameDriver>();
    ASSERT_TRUE(_game->Settle());
    // Polled while the scene may still be loading, so each instance is tested before it is used.
    ASSERT_TRUE(_game->RunUntil(
        [] {
          return InSceneBuilder::instance && InSceneBuilder::instance->isReady() && LevelEditor::instance &&
                 LevelEditor::instance->section() && !LevelEditor::instance->section()->isBuilding() &&
                 GameDriver::Uncovered();
        },
        600));
    _game->Frames(5);
  }
  // Matches the end of the path and returns the first hit; the size test keeps the subtraction
  // from wrapping on shorter paths.
  static std::optional<GameDriver::Clickable> Button(const std::string& name) {
    for (const GameDriver::Clickable& c : GameDriver::Clickables())
      if (c.path.size() >= name.size() && c.path.compare(c.path.size() - name.size(), name.size(), name) == 0) return c;
    return std::nullopt;
  }
  void Tap(const std::string& name) {
    std::optional<GameDriver::Clickable> c = Button(name);
    ASSERT_TRUE(c.has_value()) << "no button " << name;
    _game->Tap(c->centre);
    _game->Frames(3);
  }
  void TapToggle(GameObject* panel) {
    auto* toggle = panel->GetComponentInChildren<ui::Toggle>();
    ASSERT_NE(toggle, nullptr);
    Rect r = toggle->GetComponent<ui::RectTransform>()->screenRect();
    _game->Tap({r.x + r.width / 2, r.y + r.height / 2});
    _game->Frames(3);
  }
  static float ViewSize() { return CameraManager::instance->cam.Get()->orthographicSize; }

  std::unique_ptr<GameDriver> _game;
};

TEST_F(DevPanelTest, APlayerHasNoDeveloperButton) {
  Open(false);
  EXPECT_TRUE(Button("Save").has_value());
  EXPECT_FALSE(Button("DevButton").has_value());
}

TEST_F(DevPanelTest, TheSliderZoomsTheViewAndTheToggleHidesTheInterfaceButNotThePanel) {
  Open(true);
  GameObject* panel = GameDriver::Find("Builder", "EditorUI/Column/DevPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  Tap("DevButton");
  ASSERT_TRUE(panel->activeSelf());

  // The slider starts at the view's size; a press at its right end zooms out to the largest.
  auto* slider = panel->GetComponentInChildren<ui::Slider>();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value(), ViewSize());
  Rect track = slider->GetComponent<ui::RectTransform>()->screenRect();
  // Two pixels inside the right edge, so the press still lands on the track. The value may then
  // fall just short of the maximum, which the tolerance below allows for.
  _game->Tap({track.x + track.width - 2, track.y + track.height / 2});
  _game->Frames(3);
  EXPECT_NEAR(ViewSize(), DevZoomSlider::MAX_SIZE, 1.0f);

  // Hidden: the editor's buttons no longer take the pointer; the panel still does.
  TapToggle(panel);
  EXPECT_TRUE(DeveloperMode::hideUI);
  EXPECT_FALSE(Button("Save").has_value());
  EXPECT_TRUE(Button("DevButton").has_value());
  // This second tap can only work because the hidden interface leaves the panel usable.
  TapToggle(panel);
  EXPECT_FALSE(DeveloperMode::hideUI);
  EXPECT_TRUE(Button("Save").has_value());

  Tap("DevButton");
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
