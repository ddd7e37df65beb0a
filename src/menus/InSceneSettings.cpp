/*
 * Runs the pause and settings panel, which stops time and damps the sound while it is shown, and
 * builds it with its buttons. SetVisibility has two paths: when IsCovered finds a page of the
 * settings open on top, only the canvas, the focus and the transition are touched; otherwise the
 * whole pause starts or ends. Leave is handed to the panel's animation as onLeave and reads
 * _saveFileChanged, which a subscription sets while the pause lasts. OverThePause serves pages,
 * such as the controls, that have to lie over this one.
 */
#include "menus/InSceneSettings.h"

#include "menus/Selector.h"
#include "bubble/ShotTimeManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventSystem.h"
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
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneButton.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr float PANEL_WIDTH = 960;
constexpr float TITLE_HEIGHT = 150;
constexpr float BUTTONS_HEIGHT = 190;
constexpr float PAGES_HEIGHT = 120;  // the row that opens the controls and assists pages
constexpr float PADDING = 40;
// Comes to 540 plus SettingsPanel::HEIGHT: 40 + 150 + 120 + 190 + 40. A new row needs its height
// added here, or it takes room from the settings.
constexpr float PANEL_HEIGHT = PADDING + TITLE_HEIGHT + SettingsPanel::HEIGHT + PAGES_HEIGHT + BUTTONS_HEIGHT + PADDING;
constexpr Vector2 PAGE_BUTTON{400, 104};
constexpr float PAGE_SPACING = 215;
constexpr Vector2 WAY_BUTTON{282, 130};
constexpr float WAY_SPACING = 298;
constexpr float LABEL_INSET = 18;  // long words keep clear of the rounded ends

Button* WayButton(RectTransform* panel, const std::string& term, float x, float y, Vector2 size = WAY_BUTTON) {
  Button* b = PanelParts::TextButton(&panel->transform(), term, size);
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
  // Handed back inactive so that the caller can add and fill in its behaviour first; a caller that
  // forgets to activate it leaves it unseen.
  b->gameObject().SetActive(false);
  return b;
}

}  // namespace

void InSceneSettings::Awake() {
  if (Canvas* c = canvas.Get()) c->SetEnabled(false);
}

// A child under the settings' node in the scene tree means one of its pages is open. Without a
// node the answer is false, and SetVisibility treats the call as the pause itself.
bool InSceneSettings::IsCovered() {
  SceneBehaviour* node = SceneBehaviour::Find(&SceneAssets::Settings());
  return node && node->subSceneBehaviour();
}

SequenceHandle InSceneSettings::SetVisibility(bool setVisible) {
  // The page has to be attached to the node before this hides, and still be attached when it shows
  // again; otherwise the lower path would run and end or restart the pause.
  if (IsCovered()) {
    // A page of the settings (controls, assists) opens over the panel or closes back to it: the
    // pause itself goes on, time stopped and sound damped, and the focus comes back where it was.
    if (Canvas* c = canvas.Get()) c->SetEnabled(setVisible);
    EventSystem* es = EventSystem::current();
    if (!setVisible) {
      _focusBeforeCover = Ref<GameObject>(es ? es->currentSelectedGameObject() : nullptr);
    } else {
      GameObject* focus = _focusBeforeCover.Get();
      // The remembered control may be gone or hidden by now. Resume is the fallback because it is
      // shown with and without a level.
      if (!focus || !focus->activeInHierarchy())
        if (RectTransform* r = resumeButton.Get()) focus = &r->gameObject();
      if (es && focus) es->SetSelectedGameObject(focus);
      if (TransitionCanvas::instance) TransitionCanvas::instance->ActivateTransition(false, false);
    }
    return {};
  }
  if (Canvas* c = canvas.Get()) c->SetEnabled(setVisible);
  if (ShotTimeManager::instance) ShotTimeManager::instance->StartStopTime(setVisible);
  if (setVisible) {
    // Reset only on a full showing. The covered path returns earlier, so a change noted before a
    // trip to the controls page still counts in Leave.
    _saveFileChanged = false;
    _onChangeSaveFile = Subscription(ProgressLoaderSaver::OnChangeSaveFile, [this] { _saveFileChanged = true; });
    bool overLevel = InSceneLevel::instance != nullptr;
    for (Ref<GameObject>& g : levelOnly)
      if (GameObject* o = g.Get()) o->SetActive(overLevel);
    // Over a level the three buttons stand at -298, 0 and 298; without one the other two are
    // hidden and resume moves to the middle.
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
  // The level underneath was started before the save file changed, so going back would return to
  // it under another file. The level selection is preferred, then the menu; if neither is loaded,
  // the plain way back is taken.
  if (_saveFileChanged && InSceneLevel::instance)
    for (const SceneSO* way : {&SceneAssets::LevelSelect(), &SceneAssets::Menu()})
      if (loader->IsLoaded(way)) {
        loader->LoadScene(way, true);
        return;
      }
  loader->Back(false);
}

// Gives a page the pause's own sorting order and lets its backdrop catch the taps, which could
// otherwise reach the panel below.
void InSceneSettings::OverThePause(const ScreenFrame& frame) {
  if (!frame.canvas) return;
  frame.canvas->sortingOrder = SORTING_ORDER;
  if (Transform* backdrop = frame.canvas->transform().Find("Backdrop"))
    if (auto* image = backdrop->gameObject().GetComponent<ui::Image>()) image->raycastTarget = true;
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
  // Hung from the panel's top, the title is centred at -115 and fills 40 to 190 below the edge;
  // the settings area starts at that same 190.
  tr->SetAnchoredPosition({0, -PADDING - TITLE_HEIGHT / 2});
  title->gameObject().SetName("Title");
  title->gameObject().AddComponent<PauseTitle>();

  RectTransform* settingsArea = RectTransform::Create("SettingsArea", panel);
  settingsArea->Stretch({0, 0}, {0, PADDING + TITLE_HEIGHT});
  SettingsPanel* settings = SettingsPanel::Build(settingsArea);

  // The settings' own pages, as on the main menu's settings page.
  float pagesY = PADDING + BUTTONS_HEIGHT + PAGES_HEIGHT / 2 - 10;
  const std::pair<const char*, const SceneSO*> pages[] = {{"Settings/Controls", &SceneAssets::Controls()},
                                                          {"Settings/Assists", &SceneAssets::Assists()}};
  for (int i = 0; i < 2; ++i) {
    Button* b = WayButton(panel, pages[i].first, (i == 0 ? -1.0f : 1.0f) * PAGE_SPACING, pagesY, PAGE_BUTTON);
    b->gameObject().SetName(i == 0 ? "Controls" : "Assists");
    b->gameObject().AddComponent<SceneButton>()->gotoScene = pages[i].second;
    b->gameObject().SetActive(true);
  }

  // 40 + 95 - 10 = 125 from the panel's lower edge, so the 130-high buttons reach from 60 to 190,
  // below the page buttons, which start at 228.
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
  // Keys and pads see where the focus is.
  Selector::Create(frame.content);
  root.SetActive(true);
}
