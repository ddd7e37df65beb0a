/*
 * Builds a page where the player rebinds each game action, and runs the wait for the new press.
 * Build lays out one row per action and wires it into the component; Awake then subscribes to the
 * slots. A pressed slot goes through StartWaiting, which suspends player 0's input, and Update
 * polls the keys or pads until a press is bound or refused, or time runs out. The suspension has
 * to be lifted on every way out, by StopWaiting or by Update one frame after the press. Show
 * redraws the slots from ControlBindings, which holds the bindings.
 */
#include "menus/InSceneControls.h"

#include "menus/Selector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Audio.h"
#include "platform/LocalizationManager.h"
#include "menus/InSceneSettings.h"
#include "scenes/SceneButton.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;
using namespace engine::ui;

namespace {
constexpr float TITLE_Y = 700;
constexpr float HEADER_Y = 570;
constexpr float FIRST_ROW_Y = 470;
// Slots are 84 high, so a step of 96 leaves 12 between them. Row i sits at 470 - 96 * i: ten
// actions end at -394, still clear of the 90-high message at -520, while an eleventh at -490 would
// run into it.
constexpr float ROW_STEP = 96;
constexpr float MESSAGE_Y = -520;
constexpr float RESET_Y = -640;
constexpr float LABEL_X = -300, LABEL_WIDTH = 340;
constexpr float KEY_X = 40, KEY_WIDTH = 300;
constexpr float PAD_X = 350, PAD_WIDTH = 240;
constexpr float SLOT_HEIGHT = 84;
constexpr float FADE_IN_TIME = 0.2f;

// Puts the separator before every part but the first: {"A", "Left"} gives "A / Left", one part
// stands alone, and no parts give an empty text.
std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " / ") + p;
  return out;
}

Text* Cell(Transform* parent, const std::string& term, float x, float y, float width, float size, bool bold) {
  Text* t = ScreenLayout::Localize(DefaultControls::CreateText(parent, "", size), term);
  t->bold = bold;
  t->raycastTarget = false;
  t->bestFit = true;
  t->maxFontSize = size;
  t->minFontSize = 22;
  t->rectTransform()->SetSizeDelta({width, SLOT_HEIGHT});
  t->rectTransform()->SetAnchoredPosition({x, y});
  return t;
}

Button* Slot(Transform* parent, const std::string& name, float x, float y, float width) {
  Button* b = DefaultControls::CreateButton(parent, "", {width, SLOT_HEIGHT});
  b->gameObject().SetName(name);
  b->rectTransform()->SetAnchoredPosition({x, y});
  if (Text* label = b->GetComponentInChildren<Text>(true)) {
    label->bestFit = true;
    label->maxFontSize = 34;
    label->minFontSize = 18;
    label->fontSize = 34;
  }
  return b;
}
}  // namespace

void InSceneControls::Awake() {
  if (Canvas* c = canvas.Get()) c->SetEnabled(false);
  for (int i = 0; i < GAME_ACTION_COUNT; ++i) {
    auto action = static_cast<GameAction>(i);
    // The action is captured by value, so each slot keeps its own. The callbacks also hold this
    // page's pointer, which is why OnDestroy must clear the subscriptions.
    if (Button* b = rows[i].keySlot.Get()) _subscriptions.emplace_back(b->onClick, [this, action] { StartWaiting(action, true); });
    if (Button* b = rows[i].buttonSlot.Get())
      _subscriptions.emplace_back(b->onClick, [this, action] { StartWaiting(action, false); });
  }
  if (Button* b = resetButton.Get()) _subscriptions.emplace_back(b->onClick, [this] { Reset(); });
  _subscriptions.emplace_back(LocalizationManager::OnLocalizeEvent, [this] { Show(); });
  _subscriptions.emplace_back(ControlBindings::OnChanged, [this] { Show(); });
  Show();
}

// Update no longer runs on a disabled page, so a wait left open here would keep player 0 suspended
// with nothing to end it.
void InSceneControls::OnDisable() { StopWaiting(); }

void InSceneControls::OnDestroy() {
  StopWaiting();
  _subscriptions.clear();
  _fade.Kill();
}

SequenceHandle InSceneControls::SetVisibility(bool setVisible) {
  _fade.Kill();
  if (!setVisible) StopWaiting();
  if (Canvas* c = canvas.Get()) c->SetEnabled(setVisible);
  if (setVisible) {
    Show();
    Say("");
    if (CanvasGroup* g = content.Get()) {
      g->alpha = 0;
      _fade = Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, FADE_IN_TIME).SetUpdate(true).SetTarget(g);
    }
    if (TransitionCanvas::instance) TransitionCanvas::instance->ActivateTransition(false, false);
  }
  return StartSequence(SetVisibilityCr(setVisible));
}

Sequence InSceneControls::SetVisibilityCr(bool setVisible) {
  co_await NextFrame{};
  if (!setVisible) co_return;
  if (EventSystem* es = EventSystem::current())
    if (Button* first = rows[0].keySlot.Get()) es->SetSelectedGameObject(&first->gameObject());
}

void InSceneControls::StartWaiting(GameAction action, bool key) {
  Audio::Event("ui_select_general");
  _waiting = Waiting{action, key};
  // Unscaled, because the pause this page can open over stops game time, and the slot still has to
  // give up after WAIT_TIME.
  _waitStart = Time::unscaledTime;
  _waitFrame = Time::frameCount;
  // A slot pressed right after a binding takes over the suspension; a release still pending would
  // lift it in the middle of the new wait.
  _releaseNextFrame = false;
  if (InputPlayer* p = InputMap::GetPlayer(0)) p->suspended = true;
  Show();
  Say(LocalizationManager::Translate(key ? "Controls/PressKey" : "Controls/PressButton"));
}

void InSceneControls::StopWaiting() {
  // Both states mean this page holds the suspension: waiting, or bound but not yet released.
  // Without either, the flag on player 0 is left alone, since something else may have set it.
  bool was = _waiting.has_value() || _releaseNextFrame;
  _waiting.reset();
  _releaseNextFrame = false;
  if (was)
    if (InputPlayer* p = InputMap::GetPlayer(0)) p->suspended = false;
}

void InSceneControls::Update() {
  // The press that was bound has gone by for everyone; the actions answer again.
  if (_releaseNextFrame) {
    _releaseNextFrame = false;
    if (InputPlayer* p = InputMap::GetPlayer(0)) p->suspended = false;
  }
  if (!_waiting || Time::frameCount == _waitFrame) return;
  if (Time::unscaledTime - _waitStart > WAIT_TIME) {
    StopWaiting();
    Show();
    Say("");
    return;
  }
  std::optional<ControlBindings::Refusal> refused;
  bool pressed = false;
  if (_waiting->key) {
    // The lowest code wins when several keys go down in one frame, and code 0 is never tried. Pad
    // presses are not looked at here, so they leave a keyboard slot waiting.
    for (int k = 1; k < KEY_CODE_COUNT && !pressed; ++k) {
      if (!Input::GetKeyDown(static_cast<KeyCode>(k))) continue;
      pressed = true;
      refused = ControlBindings::BindKey(_waiting->action, static_cast<KeyCode>(k));
    }
  } else {
    for (const ControllerPtr& pad : InputMap::pads()) {
      for (int b = 0; b < GAMEPAD_BUTTON_COUNT && !pressed; ++b) {
        if (!pad->GetButtonDown(static_cast<GamepadButton>(b))) continue;
        pressed = true;
        refused = ControlBindings::BindButton(_waiting->action, static_cast<GamepadButton>(b));
      }
      if (pressed) break;
    }
  }
  if (!pressed) return;
  // Cleared before Show, which would otherwise still draw "…" in the slot. A refused press ends
  // the wait too, so the player has to press the slot again to retry.
  _waiting.reset();
  // Bound in frame N, the press still counts as new for whatever updates later in N, so player 0
  // stays suspended until this Update runs in N + 1.
  _releaseNextFrame = true;
  Show();
  if (refused) {
    Audio::Event("ui_back");
    Refused(*refused);
  } else {
    Audio::Event("ui_bird");
    Say(LocalizationManager::Translate("Controls/Saved"));
  }
}

void InSceneControls::Refused(const ControlBindings::Refusal& refusal) {
  if (!refusal.with) {
    Say(LocalizationManager::Translate("Controls/ConflictMenus"));
    return;
  }
  std::string text = LocalizationManager::Translate("Controls/Conflict");
  std::string name = LocalizationManager::Translate(ControlBindings::ActionTerm(*refusal.with));
  // The three characters of "{0}" give way to the action's name: "Used by {0}" with "Jump" becomes
  // "Used by Jump". A translation without the mark is shown as it is.
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
  Say(text);
}

void InSceneControls::Reset() {
  StopWaiting();
  ControlBindings::ResetToDefaults();
  Audio::Event("ui_bird");
  Show();
  Say(LocalizationManager::Translate("Controls/ResetDone"));
}

void InSceneControls::Say(const std::string& text) {
  if (Text* m = message.Get()) m->SetText(text);
}

void InSceneControls::Show() {
  for (int i = 0; i < GAME_ACTION_COUNT; ++i) {
    auto action = static_cast<GameAction>(i);
    ActionBinding b = ControlBindings::Get(action);
    std::vector<std::string> keys, buttons;
    for (KeyCode k : b.keys) keys.push_back(ControlBindings::KeyLabel(k));
    for (GamepadButton p : b.buttons) buttons.push_back(ControlBindings::ButtonLabel(p));
    bool waitKey = _waiting && _waiting->action == action && _waiting->key;
    bool waitPad = _waiting && _waiting->action == action && !_waiting->key;
    if (Text* t = rows[i].keyText.Get()) t->SetText(waitKey ? "…" : Join(keys));
    if (Text* t = rows[i].buttonText.Get()) t->SetText(waitPad ? "…" : Join(buttons));
  }
}

void InSceneControls::Build(Scene&) {
  ScreenFrame frame = ScreenLayout::CreateFrame("Controls");
  InSceneSettings::OverThePause(frame);
  ScreenLayout::CreateTitle(frame.content, "Controls/Title", TITLE_Y);
  Transform* content = &frame.content->transform();
  GameObject& root = frame.canvas->gameObject();
  // Inactive while it is put together: Awake subscribes to the slots and fills their texts, so it
  // must not run before rows, canvas and resetButton are set.
  root.SetActive(false);
  auto* page = root.AddComponent<InSceneControls>();
  Cell(content, "Controls/Keyboard", KEY_X, HEADER_Y, KEY_WIDTH, 40, true);
  Cell(content, "Controls/Controller", PAD_X, HEADER_Y, PAD_WIDTH, 40, true);
  for (int i = 0; i < GAME_ACTION_COUNT; ++i) {
    auto action = static_cast<GameAction>(i);
    float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(i);
    Text* label = Cell(content, ControlBindings::ActionTerm(action), LABEL_X, y, LABEL_WIDTH, 40, false);
    label->alignH = TextAlignH::left;
    std::string name = ControlBindings::ActionName(action);
    Button* key = Slot(content, name + " key", KEY_X, y, KEY_WIDTH);
    Button* pad = Slot(content, name + " button", PAD_X, y, PAD_WIDTH);
    // The order follows Row's fields. Each pair shares a type, so swapping the two buttons or the
    // two texts would still compile.
    page->rows[i] = {key, pad, key->GetComponentInChildren<Text>(true), pad->GetComponentInChildren<Text>(true)};
  }
  Text* message = DefaultControls::CreateText(content, "", 40);
  message->gameObject().SetName("Message");
  message->raycastTarget = false;
  message->rectTransform()->SetSizeDelta({ScreenLayout::PANEL_WIDTH, 90});
  message->rectTransform()->SetAnchoredPosition({0, MESSAGE_Y});
  page->message = message;
  Button* reset = DefaultControls::CreateButton(content, "", {560, 120});
  reset->gameObject().SetName("ResetControls");
  ScreenLayout::Localize(reset, "Controls/Reset");
  reset->rectTransform()->SetAnchoredPosition({0, RESET_Y});
  page->resetButton = reset;
  ScreenLayout::CreateBackButton(frame.content, true);
  page->canvas = frame.canvas;
  page->content = frame.contentGroup;
  // Keys and pads see where the focus is.
  Selector::Create(frame.content);
  root.SetActive(true);
}
