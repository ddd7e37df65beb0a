#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/Controller.h"
#include "engine/input/KeyCode.h"

// The actions a player may bind to other keys and pad buttons, and the bindings in force.
// The bindings live on input player 0 under the actions' names (engine::InputPlayer's default
// map is the default binding); everything that reads these actions reads them there. They are
// kept in the stored settings under CONTROLS_KEY and put in force at start-up by Load().
enum class GameAction { aimUp, aimDown, aimLeft, aimRight, shoot, pause, confirm, back, pagePrevious, pageNext, count };
constexpr int GAME_ACTION_COUNT = static_cast<int>(GameAction::count);

struct ActionBinding {
  std::vector<engine::KeyCode> keys;
  std::vector<engine::GamepadButton> buttons;
  bool operator==(const ActionBinding&) const = default;
};

class ControlBindings {
 public:
  // string: a JSON object {"Shoot": {"keys": ["space"], "buttons": ["a"]}, ...}; absent: defaults.
  static constexpr const char* CONTROLS_KEY = "controls";

  static const char* ActionName(GameAction action);  // the input player's action ("Shoot")
  static std::string ActionTerm(GameAction action);  // its localized name ("Controls/Shoot")
  static std::optional<GameAction> ActionFromName(const std::string& name);

  static ActionBinding Default(GameAction action);
  static ActionBinding Get(GameAction action);

  // Binds the action to this one key (or button) alone. Refused (nothing changes) when another
  // action read on the same screens holds it already, or the menus move the selection with it;
  // `conflict` then names that action (empty for the menus' movement).
  struct Refusal {
    std::optional<GameAction> with;  // none: the key or button moves the menus' selection
  };
  static std::optional<Refusal> BindKey(GameAction action, engine::KeyCode key);
  static std::optional<Refusal> BindButton(GameAction action, engine::GamepadButton button);
  static void ResetToDefaults();

  // Reads the stored bindings into force; a bad stored mapping leaves the defaults and logs why.
  static void Load();
  // Puts the given bindings in force on input player 0 (and the axes made of them).
  static void Apply(const std::array<ActionBinding, GAME_ACTION_COUNT>& bindings);
  static std::string ToJson();
  // The stored form's reader: nothing, with `error`, for a document that is not a whole,
  // conflict-free mapping.
  static std::optional<std::array<ActionBinding, GAME_ACTION_COUNT>> FromJson(const std::string& text,
                                                                            std::string* error = nullptr);

  // What the player reads for a key or a pad button, in the current language.
  static std::string KeyLabel(engine::KeyCode key);
  static std::string ButtonLabel(engine::GamepadButton button);

  // Raised after any change of the bindings in force.
  static inline engine::Event<> OnChanged;

 private:
  static std::array<ActionBinding, GAME_ACTION_COUNT> Current();
  static void Store();
};
