/*
 * Builds the assists page and keeps its controls in step with the stored AssistSettings. Build
 * assembles everything on an inactive root; activating the root runs Awake, which subscribes to
 * the controls. From then on toggles go through Changed and the size button through NextTextSize,
 * and both copy Assists::current(), alter the copy and pass it to Assists::Store. Show carries the
 * settings the other way, into the controls.
 */
#include "menus/InSceneAssists.h"

#include "menus/Selector.h"
#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/Audio.h"
#include "platform/LocalizationManager.h"
#include "play/Assists.h"
#include "menus/InSceneSettings.h"
#include "scenes/SceneButton.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;
using namespace engine::ui;

namespace {
constexpr float TITLE_Y = 640;
constexpr float FIRST_ROW_Y = 420;
// The switches sit at y 420, 270, 120 and -30; the size button gets 20 more and lands at -200.
constexpr float ROW_STEP = 150;
constexpr Vector2 ROW_SIZE{860, 110};
constexpr float FADE_IN_TIME = 0.2f;

constexpr Color TOGGLE_BOX = Color::FromRGB(0xCFC3D6);

// The toggle is created with an empty caption, which Localize then fills from the term; the term
// also names the object.
Toggle* Switch(Transform* parent, const std::string& term, float y) {
  Toggle* t = DefaultControls::CreateToggle(parent, "", ROW_SIZE);
  t->gameObject().SetName(term);
  t->rectTransform()->SetAnchoredPosition({0, y});
  if (Text* label = t->gameObject().GetComponentInChildren<Text>(true)) ScreenLayout::Localize(label, term);
  // The settings panel's box, which reads on the pale sky (the default one all but vanishes there).
  if (Transform* box = t->transform().Find("Background"))
    if (auto* image = box->gameObject().GetComponent<ui::Image>()) image->SetColor(TOGGLE_BOX);
  return t;
}
}  // namespace

void InSceneAssists::Awake() {
  if (Canvas* c = canvas.Get()) c->SetEnabled(false);
  for (Toggle* t : {slowMotion.Get(), longPreview.Get(), calmEffects.Get(), highContrast.Get()})
    if (t) _subscriptions.emplace_back(t->onValueChanged, [this](bool) { Changed(); });
  if (Button* b = textSize.Get()) _subscriptions.emplace_back(b->onClick, [this] { NextTextSize(); });
  // The size caption has a number put into its translation by Show, so a language change has to
  // run Show again.
  _subscriptions.emplace_back(LocalizationManager::OnLocalizeEvent, [this] { Show(); });
  Show();
}

void InSceneAssists::OnDestroy() {
  _subscriptions.clear();
  _fade.Kill();
}

SequenceHandle InSceneAssists::SetVisibility(bool setVisible) {
  _fade.Kill();
  if (Canvas* c = canvas.Get()) c->SetEnabled(setVisible);
  if (setVisible) {
    Show();
    if (CanvasGroup* g = content.Get()) {
      g->alpha = 0;
      // The group starts from alpha 0, set just above, and fades to 1. Hiding has no fade, as the
      // canvas is already off by then.
      _fade = Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, FADE_IN_TIME).SetUpdate(true).SetTarget(g);
    }
    if (TransitionCanvas::instance) TransitionCanvas::instance->ActivateTransition(false, false);
  }
  // The returned handle covers a single frame, not the 0.2 second fade, so waiting on it does not
  // mean the page is fully opaque.
  return StartSequence(SetVisibilityCr(setVisible));
}

Sequence InSceneAssists::SetVisibilityCr(bool setVisible) {
  // The focus is set a frame after the canvas is switched on, and only when showing.
  co_await NextFrame{};
  if (!setVisible) co_return;
  if (EventSystem* es = EventSystem::current())
    if (Toggle* first = slowMotion.Get()) es->SetSelectedGameObject(&first->gameObject());
}

void InSceneAssists::Show() {
  const AssistSettings& a = Assists::current();
  // Set without notifying: a notification would run Changed while the later toggles still held old
  // values, and those would be stored.
  if (Toggle* t = slowMotion.Get()) t->SetIsOnWithoutNotify(a.slowMotion);
  if (Toggle* t = longPreview.Get()) t->SetIsOnWithoutNotify(a.longPreview);
  if (Toggle* t = calmEffects.Get()) t->SetIsOnWithoutNotify(a.calmEffects);
  if (Toggle* t = highContrast.Get()) t->SetIsOnWithoutNotify(a.highContrast);
  if (Text* label = textSizeLabel.Get()) {
    std::string text = LocalizationManager::Translate("Assists/TextSize");
    // Only the first {0} is replaced, its 3 characters giving way to the number; a translation
    // without one is shown as it is.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(a.textSize));
    label->SetText(text);
  }
}

void InSceneAssists::Changed() {
  Audio::Event("ui_bird");
  // Starting from the current settings keeps the text size, and the value of any toggle that is
  // missing.
  AssistSettings a = Assists::current();
  if (Toggle* t = slowMotion.Get()) a.slowMotion = t->isOn();
  if (Toggle* t = longPreview.Get()) a.longPreview = t->isOn();
  if (Toggle* t = calmEffects.Get()) a.calmEffects = t->isOn();
  if (Toggle* t = highContrast.Get()) a.highContrast = t->isOn();
  Assists::Store(a);
}

void InSceneAssists::NextTextSize() {
  Audio::Event("ui_bird");
  AssistSettings a = Assists::current();
  const int* at = std::find(std::begin(Assists::TEXT_SIZES), std::end(Assists::TEXT_SIZES), a.textSize);
  // Moves to the next size and wraps from the last to the first. A stored size that isn't in the
  // list also goes to the first, so at[1] is read only when it exists.
  a.textSize = (at == std::end(Assists::TEXT_SIZES) || at + 1 == std::end(Assists::TEXT_SIZES)) ? Assists::TEXT_SIZES[0] : at[1];
  Assists::Store(a);
  // The button has no state of its own to change, so its caption has to be rewritten here.
  Show();
}

void InSceneAssists::Build(Scene&) {
  ScreenFrame frame = ScreenLayout::CreateFrame("Assists");
  InSceneSettings::OverThePause(frame);
  ScreenLayout::CreateTitle(frame.content, "Assists/Title", TITLE_Y);
  Transform* content = &frame.content->transform();
  GameObject& root = frame.canvas->gameObject();
  // Awake subscribes to the controls through the page's fields, so the root stays inactive until
  // they are all filled in.
  root.SetActive(false);
  auto* page = root.AddComponent<InSceneAssists>();
  float y = FIRST_ROW_Y;
  page->slowMotion = Switch(content, "Assists/SlowMotion", y);
  page->longPreview = Switch(content, "Assists/LongPreview", y -= ROW_STEP);
  page->calmEffects = Switch(content, "Assists/CalmEffects", y -= ROW_STEP);
  page->highContrast = Switch(content, "Assists/HighContrast", y -= ROW_STEP);
  Button* size = DefaultControls::CreateButton(content, "", {ROW_SIZE.x, 120});
  size->gameObject().SetName("TextSize");
  size->rectTransform()->SetAnchoredPosition({0, y -= ROW_STEP + 20});
  page->textSize = size;
  page->textSizeLabel = size->GetComponentInChildren<Text>(true);
  ScreenLayout::CreateBackButton(frame.content, true);
  page->canvas = frame.canvas;
  page->content = frame.contentGroup;
  // Keys and pads see where the focus is.
  Selector::Create(frame.content);
  root.SetActive(true);
}
