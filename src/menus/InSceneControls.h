#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "play/ControlBindings.h"
#include "scenes/InScene.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Button;
class Canvas;
class CanvasGroup;
class Text;
}  // namespace engine::ui

// The controls page of the settings: every action with its keys and its pad buttons. Pressing a
// slot waits for the next key (or pad button) and binds it to that action alone; a clash is
// refused and named in the message line; Reset brings the defaults back. While it waits, the
// actions read as untouched, so the press that is being bound does nothing else.
class InSceneControls : public InScene {
 public:
  static constexpr float WAIT_TIME = 6;  // seconds without a press before a slot gives up

  struct Row {
    engine::Ref<engine::ui::Button> keySlot;
    engine::Ref<engine::ui::Button> buttonSlot;
    engine::Ref<engine::ui::Text> keyText;
    engine::Ref<engine::ui::Text> buttonText;
  };
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::CanvasGroup> content;
  engine::Ref<engine::ui::Text> message;
  engine::Ref<engine::ui::Button> resetButton;
  std::array<Row, GAME_ACTION_COUNT> rows;

  // Which slot waits for a press, if any.
  struct Waiting {
    GameAction action;
    bool key;  // a key for the keyboard slot, else a pad button
  };
  const std::optional<Waiting>& waiting() const { return _waiting; }

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  void StartWaiting(GameAction action, bool key);
  void Reset();

  static void Build(engine::Scene&);

 private:
  engine::Sequence SetVisibilityCr(bool setVisible);
  void StopWaiting();
  void Show();
  void Say(const std::string& text);
  void Refused(const ControlBindings::Refusal& refusal);

  std::optional<Waiting> _waiting;
  float _waitStart = 0;
  std::int64_t _waitFrame = -1;  // the press that opened the slot is not the one it waits for
  bool _releaseNextFrame = false;
  engine::Tween _fade;
  std::vector<engine::Subscription> _subscriptions;
};
