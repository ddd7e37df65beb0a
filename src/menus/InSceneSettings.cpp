#include "menus/InSceneSettings.h"

#include "bubble/ShotTimeManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/BgButton.h"
#include "menus/PanelParts.h"
#include "menus/PauseAnimation.h"
#include "menus/PauseBackButton.h"
#include "menus/PauseTitle.h"
#include "menus/ReplayButton.h"
#include "menus/SettingsPanel.h"
#include "platform/Audio.h"
#include "play/InSceneLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/SceneLoader.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneButton.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr float PANEL_WIDTH = 960;
constexpr float TITLE_HEIGHT = 150;
constexpr float BUTTONS_HEIGHT = 190;
constexpr float PADDING = 40;
constexpr float PANEL_HEIGHT = PADDING + TITLE_HEIGHT + SettingsPanel::HEIGHT + BUTTONS_HEIGHT + PADDING;
constexpr Vector2 WAY_BUTTON{282, 130};
constexpr float WAY_SPACING = 298;
constexpr float LABEL_INSET = 18;  // long words keep clear of the rounded ends

Button* WayButton(RectTransform* panel, const std::string& term, float x, float y) {
  Button* b = PanelParts::TextButton(&panel->transform(), term, WAY_BUTTON);
  RectTransform* rt = b->rectTransform();
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->SetAnchoredPosition({x, y});
  if (Transform* label = b->transform().Find("Label")) {
    auto* t = label->gameObject().GetComponent<Text>();
    label->gameObject().GetComponent<RectTransform>()->Stretch({LABEL_INSET, 0}, {LABEL_INSET, 0});
    // One line, shrunk to fit: a wrapped label would break long words apart.
    t->wrap = false;
    t->bestFit = true;
    t->maxFontSize = t->fontSize;
    t->minFontSize = 22;
  }
  b->gameObject().SetActive(false);
  return b;
}

}  // namespace

void InSceneSettings::Awake() {
  if (Canvas* c = canvas.Get()) c->SetEnabled(false);
}

SequenceHandle InSceneSettings::SetVisibility(bool setVisible) {
  if (Canvas* c = canvas.Get()) c->SetEnabled(setVisible);
  if (ShotTimeManager::instance) ShotTimeManager::instance->StartStopTime(setVisible);
  if (setVisible) {
    _saveFileChanged = false;
    _onChangeSaveFile = Subscription(ProgressLoaderSaver::OnChangeSaveFile, [this] { _saveFileChanged = true; });
    bool overLevel = InSceneLevel::instance != nullptr;
    for (Ref<GameObject>& g : levelOnly)
      if (GameObject* o = g.Get()) o->SetActive(overLevel);
    if (RectTransform* r = resumeButton.Get())
      r->SetAnchoredPosition({overLevel ? -WAY_SPACING : 0, r->anchoredPosition().y});
    Audio::Event("ui_pause_options");
    Audio::State("state_damp", "true");
    // Opened with a transition (from a menu), the screen is uncovered here.
    if (TransitionCanvas::instance) TransitionCanvas::instance->ActivateTransition(false, false);
  } else {
    _onChangeSaveFile.Reset();
    Audio::State("state_damp", "false");
  }
  return {};
}

void InSceneSettings::Leave() {
  SceneLoader* loader = SceneLoader::instance;
  if (!loader) return;
  if (_saveFileChanged && InSceneLevel::instance)
    for (const SceneSO* way : {&SceneAssets::LevelSelect(), &SceneAssets::Menu()})
      if (loader->IsLoaded(way)) {
        loader->LoadScene(way, true);
        return;
      }
  loader->Back(false);
}


void InSceneSettings::Build(Scene&) {
  ScreenFrame frame = ScreenLayout::CreateFrame("Settings", Backdrop::dim, SORTING_ORDER);
  GameObject& root = frame.canvas->gameObject();
  root.SetActive(false);
  auto* controller = root.AddComponent<InSceneSettings>();
  controller->canvas = frame.canvas;

  // The panel waits above the screen; its animation brings it down.
  ui::Image* panelImage = DefaultControls::CreatePanel(&frame.content->transform(), {PANEL_WIDTH, PANEL_HEIGHT});
  RectTransform* panel = panelImage->rectTransform();
  panel->gameObject().SetName("Panel");
  panel->SetAnchoredPosition({0, 0});
  panel->gameObject().SetActive(false);
  auto* animation = panel->gameObject().AddComponent<PauseAnimation>();
  animation->onLeave = [controller] { controller->Leave(); };

  // A tap beside the panel closes the pause, as the back button does.
  if (Transform* backdrop = root.transform().Find("Backdrop")) {
    auto* bg = backdrop->gameObject().AddComponent<Button>();
    bg->transition = Transition::none;
    backdrop->gameObject().AddComponent<BgButton>()->pauseAnimation = animation;
  }

  Text* title = DefaultControls::CreateText(&panel->transform(), "", 76, DefaultControls::INK);
  title->bold = true;
  title->raycastTarget = false;
  title->bestFit = true;
  title->maxFontSize = 76;
  title->minFontSize = 30;
  RectTransform* tr = title->rectTransform();
  tr->SetAnchors({0.5f, 1}, {0.5f, 1});
  tr->SetSizeDelta({PANEL_WIDTH - 80, TITLE_HEIGHT});
  tr->SetAnchoredPosition({0, -PADDING - TITLE_HEIGHT / 2});
  title->gameObject().SetName("Title");
  title->gameObject().AddComponent<PauseTitle>();

  RectTransform* settingsArea = RectTransform::Create("SettingsArea", panel);
  settingsArea->Stretch({0, 0}, {0, PADDING + TITLE_HEIGHT});
  SettingsPanel* settings = SettingsPanel::Build(settingsArea);

  float y = PADDING + BUTTONS_HEIGHT / 2 - 10;
  Button* resume = WayButton(panel, "Pause/Resume", -WAY_SPACING, y);
  resume->gameObject().AddComponent<PauseBackButton>()->pauseAnimation = animation;
  Button* restart = WayButton(panel, "Pause/RestartLevel", 0, y);
  restart->gameObject().AddComponent<ReplayButton>()->pauseAnimation = animation;
  Button* menu = WayButton(panel, "Pause/ToMenu", WAY_SPACING, y);
  auto* toMenu = menu->gameObject().AddComponent<SceneButton>();
  toMenu->gotoScene = &SceneAssets::Menu();
  toMenu->doTransition = true;
  for (Button* b : {resume, restart, menu}) b->gameObject().SetActive(true);
  controller->resumeButton = resume->rectTransform();
  controller->levelOnly = {Ref<GameObject>(&restart->gameObject()), Ref<GameObject>(&menu->gameObject())};
  settings->playButton = resume;

  panel->gameObject().SetActive(true);
  root.SetActive(true);
}
