/*
 * Checks, applies, saves and labels the key and pad bindings of the game's actions. BindKey and
 * BindButton copy the bindings in force, change one entry and test the copy for clashes before
 * they apply and save it, so a refused choice changes nothing. Input player 0 holds the live
 * bindings and no second copy is kept here, which is why saving reads them back through Get and
 * why Load needs that player to exist. FromJson runs the same clash test, so stored text must meet
 * the rules a rebind does.
 */
#include "play/ControlBindings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/storage/StoredSettings.h"
#include "platform/LocalizationManager.h"

using engine::GamepadButton;
using engine::KeyCode;
using Bindings = std::array<ActionBinding, GAME_ACTION_COUNT>;

namespace {

// Indexed by GameAction, so the order must follow the enum: back is entry 7 and reads "MenuBack".
// The names are also the keys of the stored JSON, so after renaming one FromJson refuses settings
// saved under the old name.
constexpr const char* NAMES[] = {"AimUp", "AimDown", "AimLeft", "AimRight", "Shoot",
                                 "Pause", "Confirm", "MenuBack", "PagePrevious", "PageNext"};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(sizeof NAMES / sizeof NAMES[0] == GAME_ACTION_COUNT);

// Actions read on the same screens may not share a key or a button: in a level the aim, the shot
// and the pause; in the menus confirm and back; in the comic book the page turns and back.
enum Group : unsigned { PLAY = 1, MENUS = 2, BOOK = 4 };
// Returns a bit mask; two actions compete when their masks overlap. Back (2 | 4 = 6) competes with
// confirm (2) and the page turns (4), while confirm and a page turn may share a key because 2 & 4
// is 0. An action added to the enum counts as PLAY unless it gets a case here.
unsigned GroupsOf(GameAction a) {
  switch (a) {
    case GameAction::confirm: return MENUS;
    case GameAction::back: return MENUS | BOOK;
    case GameAction::pagePrevious:
    case GameAction::pageNext: return BOOK;
    default: return PLAY;
  }
}

// The menus move their selection with these; confirm and back must leave them free.
constexpr KeyCode NAVIGATION_KEYS[] = {KeyCode::upArrow, KeyCode::downArrow, KeyCode::leftArrow, KeyCode::rightArrow,
                                       KeyCode::w,       KeyCode::a,         KeyCode::s,         KeyCode::d};
constexpr GamepadButton NAVIGATION_BUTTONS[] = {GamepadButton::dpadUp, GamepadButton::dpadDown, GamepadButton::dpadLeft,
                                                GamepadButton::dpadRight};

template <typename T, typename List>
bool Contains(const List& list, T value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

template <typename T>
bool Shares(const std::vector<T>& a, const std::vector<T>& b) {
  for (const T& x : a)
    if (Contains<T>(b, x)) return true;
  return false;
}

// The first clash of `action`'s binding with the rest; nothing when it is free.
std::optional<ControlBindings::Refusal> Clash(const Bindings& all, GameAction action) {
  const ActionBinding& mine = all[static_cast<int>(action)];
  // Tested before the other actions, so a key that moves the selection gives a Refusal naming no
  // action. Aiming and page turns skip this test and may use the arrows.
  if (GroupsOf(action) & MENUS) {
    for (KeyCode k : mine.keys)
      if (Contains<KeyCode>(NAVIGATION_KEYS, k)) return ControlBindings::Refusal{};
    for (GamepadButton b : mine.buttons)
      if (Contains<GamepadButton>(NAVIGATION_BUTTONS, b)) return ControlBindings::Refusal{};
  }
  for (int i = 0; i < GAME_ACTION_COUNT; ++i) {
    auto other = static_cast<GameAction>(i);
    // A binding overlaps itself, so the action has to be left out of its own comparison.
    if (other == action || !(GroupsOf(other) & GroupsOf(action))) continue;
    if (Shares(mine.keys, all[i].keys) || Shares(mine.buttons, all[i].buttons)) return ControlBindings::Refusal{other};
  }
  return std::nullopt;
}

Bindings Defaults() {
  Bindings out;
  for (int i = 0; i < GAME_ACTION_COUNT; ++i) out[i] = ControlBindings::Default(static_cast<GameAction>(i));
  return out;
}

// Glyphs and short names that read the same in every language.
std::string PlainKeyLabel(KeyCode key) {
  int k = static_cast<int>(key);
  auto in = [k](KeyCode first, KeyCode last) { return k >= static_cast<int>(first) && k <= static_cast<int>(last); };
  // The range tests rely on consecutive key codes: KeyCode::c is 2 past KeyCode::a, and 'A' + 2
  // gives "C".
  if (in(KeyCode::a, KeyCode::z)) return std::string(1, static_cast<char>('A' + k - static_cast<int>(KeyCode::a)));
  if (in(KeyCode::alpha0, KeyCode::alpha9)) return std::to_string(k - static_cast<int>(KeyCode::alpha0));
  // f1 has offset 0, hence the + 1: f12 has offset 11 and reads "F12".
  if (in(KeyCode::f1, KeyCode::f15)) return "F" + std::to_string(k - static_cast<int>(KeyCode::f1) + 1);
  switch (key) {
    case KeyCode::minus: return "-";
    case KeyCode::equals: return "=";
    case KeyCode::leftBracket: return "[";
    case KeyCode::rightBracket: return "]";
    case KeyCode::backslash: return "\\";
    case KeyCode::semicolon: return ";";
    case KeyCode::quote: return "'";
    case KeyCode::comma: return ",";
    case KeyCode::period: return ".";
    case KeyCode::slash: return "/";
    case KeyCode::backQuote: return "`";
    default: return "";
  }
}

// Gives the bare sign, which KeyLabel wraps in the localized keypad text; without that, keypad 5
// would read like the 5 of the number row. Empty for a key that is not one of these.
std::string KeypadGlyph(KeyCode key) {
  int k = static_cast<int>(key);
  if (k >= static_cast<int>(KeyCode::keypad0) && k <= static_cast<int>(KeyCode::keypad9))
    return std::to_string(k - static_cast<int>(KeyCode::keypad0));
  switch (key) {
    case KeyCode::keypadPeriod: return ".";
    case KeyCode::keypadDivide: return "/";
    case KeyCode::keypadMultiply: return "*";
    case KeyCode::keypadMinus: return "-";
    case KeyCode::keypadPlus: return "+";
    case KeyCode::keypadEquals: return "=";
    default: return "";
  }
}

// Replaces the first {0}; a format without one comes back unchanged and the value does not show.
std::string Fill(const std::string& format, const std::string& value) {
  std::string out = format;
  if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
  return out;
}

}  // namespace

// The range check also covers GameAction::count, which would otherwise read past the end of NAMES.
const char* ControlBindings::ActionName(GameAction action) {
  int a = static_cast<int>(action);
  return a >= 0 && a < GAME_ACTION_COUNT ? NAMES[a] : "";
}

std::string ControlBindings::ActionTerm(GameAction action) { return std::string("Controls/") + ActionName(action); }

std::optional<GameAction> ControlBindings::ActionFromName(const std::string& name) {
  for (int i = 0; i < GAME_ACTION_COUNT; ++i)
    if (name == NAMES[i]) return static_cast<GameAction>(i);
  return std::nullopt;
}

// Asks a newly made input player, so the answer is unaffected by what Apply did to player 0 and
// the defaults need no second list here.
ActionBinding ControlBindings::Default(GameAction action) {
  const engine::InputPlayer fresh{0};
  const engine::ButtonBinding* b = fresh.FindButton(ActionName(action));
  return b ? ActionBinding{b->keys, b->buttons} : ActionBinding{};
}

// Falls back to the default while player 0 does not exist or lacks the action.
ActionBinding ControlBindings::Get(GameAction action) {
  engine::InputPlayer* player = engine::InputMap::GetPlayer(0);
  const engine::ButtonBinding* b = player ? player->FindButton(ActionName(action)) : nullptr;
  return b ? ActionBinding{b->keys, b->buttons} : Default(action);
}

Bindings ControlBindings::Current() {
  Bindings out;
  for (int i = 0; i < GAME_ACTION_COUNT; ++i) out[i] = Get(static_cast<GameAction>(i));
  return out;
}

std::optional<ControlBindings::Refusal> ControlBindings::BindKey(GameAction action, KeyCode key) {
  // FromJson rejects a key that reads as none, so a binding saved with it would not load again.
  if (key == KeyCode::none) return Refusal{};
  Bindings next = Current();
  // Replaces the whole key list, dropping alternative keys, while the action's buttons stay as
  // they were.
  next[static_cast<int>(action)].keys = {key};
  if (auto clash = Clash(next, action)) return clash;
  // Has to come before Store, which writes what input player 0 holds and not `next`.
  Apply(next);
  Store();
  return std::nullopt;
}

std::optional<ControlBindings::Refusal> ControlBindings::BindButton(GameAction action, GamepadButton button) {
  if (button == GamepadButton::none) return Refusal{};
  Bindings next = Current();
  next[static_cast<int>(action)].buttons = {button};
  if (auto clash = Clash(next, action)) return clash;
  Apply(next);
  Store();
  return std::nullopt;
}

void ControlBindings::ResetToDefaults() {
  Apply(Defaults());
  // Removing the entry instead of saving the defaults lets the next Load take the defaults as they
  // are then.
  engine::StoredSettings::DeleteKey(CONTROLS_KEY);
}

// Without input player 0 nothing is set and OnChanged is not raised. Otherwise the event comes
// last, so listeners find the buttons and axes complete.
void ControlBindings::Apply(const Bindings& bindings) {
  engine::InputPlayer* player = engine::InputMap::GetPlayer(0);
  if (!player) return;
  // ButtonBinding takes the buttons first and the keys second, the reverse of ActionBinding.
  for (int i = 0; i < GAME_ACTION_COUNT; ++i)
    player->DefineButton(NAMES[i], engine::ButtonBinding{bindings[i].buttons, bindings[i].keys});
  player->DefineActionAxis("AimX", engine::GamepadAxis::leftX, false, "AimRight", "AimLeft");
  player->DefineActionAxis("AimY", engine::GamepadAxis::leftY, true, "AimUp", "AimDown");
  player->DefineActionAxis("PageTurn", engine::GamepadAxis::leftX, false, "PageNext", "PagePrevious");
  OnChanged.Raise();
}

// Each path ends in Apply, so OnChanged is raised for the defaults too. An unusable entry stays in
// the settings until a rebind overwrites it or a reset deletes it.
void ControlBindings::Load() {
  if (!engine::StoredSettings::HasKey(CONTROLS_KEY)) {
    Apply(Defaults());
    return;
  }
  std::string error;
  std::optional<Bindings> stored = FromJson(engine::StoredSettings::GetString(CONTROLS_KEY), &error);
  if (!stored) {
    engine::LogWarning("The stored controls are not usable (" + error + "); using the default controls");
    Apply(Defaults());
    return;
  }
  Apply(*stored);
}

std::string ControlBindings::ToJson() {
  // The ordered type keeps the actions in enum order in the text; plain json would sort them by
  // name.
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (int i = 0; i < GAME_ACTION_COUNT; ++i) {
    ActionBinding b = Get(static_cast<GameAction>(i));
    nlohmann::ordered_json keys = nlohmann::ordered_json::array(), buttons = nlohmann::ordered_json::array();
    for (KeyCode k : b.keys) keys.push_back(engine::KeyCodeName(k));
    for (GamepadButton p : b.buttons) buttons.push_back(engine::GamepadButtonName(p));
    doc[NAMES[i]] = {{"keys", keys}, {"buttons", buttons}};
  }
  return doc.dump();
}

std::optional<Bindings> ControlBindings::FromJson(const std::string& text, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<Bindings> {
    if (error) *error = why;
    return std::nullopt;
  };
  // The false turns exceptions off, so malformed text yields a discarded value and takes the
  // normal failure path.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  // Starting from the defaults, an action the document leaves out keeps its default binding.
  Bindings out = Defaults();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    std::optional<GameAction> action = ActionFromName(it.key());
    if (!action) return fail("unknown action " + it.key());
    const nlohmann::json& entry = it.value();
    if (!entry.is_object() || !entry.contains("keys") || !entry.contains("buttons") || !entry["keys"].is_array() ||
        !entry["buttons"].is_array())
      return fail(it.key() + " needs lists of keys and buttons");
    ActionBinding b;
    for (const nlohmann::json& k : entry["keys"]) {
      KeyCode key = k.is_string() ? engine::KeyCodeFromName(k.get<std::string>()) : KeyCode::none;
      if (key == KeyCode::none) return fail(it.key() + " names an unknown key");
      b.keys.push_back(key);
    }
    for (const nlohmann::json& p : entry["buttons"]) {
      GamepadButton button = p.is_string() ? engine::GamepadButtonFromName(p.get<std::string>()) : GamepadButton::none;
      if (button == GamepadButton::none) return fail(it.key() + " names an unknown button");
      b.buttons.push_back(button);
    }
    // One empty list would leave the action out of reach from the keyboard or the pad, so it
    // rejects the whole document.
    if (b.keys.empty() || b.buttons.empty()) return fail(it.key() + " has no key or no button");
    out[static_cast<int>(*action)] = std::move(b);
  }
  // Waits until the entries are all read, because a clash depends on both actions' final bindings,
  // defaults included: a document that only moves Shoot onto the default key of Pause is refused.
  for (int i = 0; i < GAME_ACTION_COUNT; ++i)
    if (Clash(out, static_cast<GameAction>(i))) return fail(std::string(NAMES[i]) + " shares a key or button");
  return out;
}

void ControlBindings::Store() { engine::StoredSettings::SetString(CONTROLS_KEY, ToJson()); }

std::string ControlBindings::KeyLabel(KeyCode key) {
  if (std::string plain = PlainKeyLabel(key); !plain.empty()) return plain;
  if (std::string glyph = KeypadGlyph(key); !glyph.empty()) return Fill(LocalizationManager::Translate("Keys/keypad"), glyph);
  return LocalizationManager::Translate(std::string("Keys/") + engine::KeyCodeName(key));
}

std::string ControlBindings::ButtonLabel(GamepadButton button) {
  switch (button) {
    case GamepadButton::a: return "A";
    case GamepadButton::b: return "B";
    case GamepadButton::x: return "X";
    case GamepadButton::y: return "Y";
    default: break;
  }
  int b = static_cast<int>(button);
  // The paddles share one text with a number in it: paddle3 is 2 past paddle1 and fills in "3".
  if (b >= static_cast<int>(GamepadButton::paddle1) && b <= static_cast<int>(GamepadButton::paddle4))
    return Fill(LocalizationManager::Translate("Pad/paddle"), std::to_string(b - static_cast<int>(GamepadButton::paddle1) + 1));
  return LocalizationManager::Translate(std::string("Pad/") + engine::GamepadButtonName(button));
}
