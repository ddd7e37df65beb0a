/*
 * Turns a screen description into a canvas with title, subtitle, a column of link buttons and an
 * optional way back, run by a PlaceholderScene. A screen over another scene gets a dimmed
 * backdrop, a panel and lower positions; a full screen gets the sky. The canvas is returned
 * hidden, for the controller to show.
 */
#include "scenes/PlaceholderScreens.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/GameArt.h"
#include "scenes/PlaceholderScene.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneButton.h"
#include "scenes/ScreenLayout.h"

using namespace engine;
using namespace engine::ui;


namespace {

constexpr float TITLE_Y = 560;
constexpr float SUBTITLE_Y = 430;
constexpr float FIRST_BUTTON_Y = 200;
// Distance between the centres of neighbouring buttons; full screens and panels share it.
constexpr float BUTTON_SPACING = 190;
constexpr int OVER_SCENE_SORTING_ORDER = 10;
constexpr float PANEL_TITLE_Y = 420;
constexpr float PANEL_SUBTITLE_Y = 300;
constexpr float PANEL_FIRST_BUTTON_Y = 100;

}  // namespace

PlaceholderScene* PlaceholderScreens::Build(const Screen& screen) {
  bool over = screen.overScene;
  ScreenFrame frame = ScreenLayout::CreateFrame(screen.title, over ? Backdrop::dim : Backdrop::sky,
                                                over ? OVER_SCENE_SORTING_ORDER : 0);
  if (over) {
    // A panel just big enough for the title and the buttons, behind them.
    int buttons = static_cast<int>(screen.links.size()) + (screen.hasBackButton ? 1 : 0);
    float top = PANEL_TITLE_Y + 170;
    // Follows the last button's lower edge with a margin of 110. With three buttons the last
    // centre is at 100 - 2 * 190 = -280. The count includes Back, which takes a place in the
    // column here.
    float bottom = PANEL_FIRST_BUTTON_Y - (buttons - 1) * BUTTON_SPACING - ScreenLayout::BUTTON_SIZE.y / 2 - 110;
    ui::Image* panel = DefaultControls::CreatePanel(&frame.content->transform(), {ScreenLayout::PANEL_WIDTH, top - bottom});
    // The panel is placed by its centre, halfway between the two edges.
    panel->rectTransform()->SetAnchoredPosition({0, (top + bottom) / 2});
  }
  ScreenLayout::CreateTitle(frame.content, screen.title, over ? PANEL_TITLE_Y : TITLE_Y, over ? 100 : 120);
  Text* subtitle = ScreenLayout::CreateTitle(frame.content, screen.subtitle, over ? PANEL_SUBTITLE_Y : SUBTITLE_Y, 48);
  subtitle->bold = false;
  subtitle->SetColor(Color::FromRGB(0x5B6483));
  float y = over ? PANEL_FIRST_BUTTON_Y : FIRST_BUTTON_Y;
  for (const Link& link : screen.links) {
    ScreenLayout::CreateSceneButton(frame.content, link.name, link.term, y, link.gotoScene, link.doTransition);
    // Ends one step below the last link, which is where a panel's Back button goes: after two
    // links at 100 and -90 it is at -280.
    y -= BUTTON_SPACING;
  }
  if (screen.hasBackButton && over) {
    // On a panel the way back is one of its buttons.
    SceneButton* back = ScreenLayout::CreateSceneButton(frame.content, "Back", screen.backTerm, y, nullptr,
                                                        screen.backWithTransition);
    back->gameObject().SetName("Back");
    // The button was made with no target scene, so it leads one level up the scene tree instead.
    back->goUpSceneHierarchy = 1;
    back->triggerOnEscape = true;
  } else if (screen.hasBackButton) {
    SceneButton* back = ScreenLayout::CreateBackButton(frame.content, screen.backWithTransition);
    back->gotoScene = screen.backTo;
  }

  GameObject& root = frame.canvas->gameObject();
  auto* controller = root.AddComponent<PlaceholderScene>();
  controller->canvas = frame.canvas;
  controller->content = frame.contentGroup;
  // The controller received its canvas only after it was added, so an Awake run by AddComponent
  // would have found none to hide.
  frame.canvas->SetEnabled(false);
  return controller;
}


