#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

// Starts the game over from its root scene: every scene goes and the tree is built anew, through
// the splash to the menu. Progress and settings live in files and stay as they are.
class RestartGameButton : public engine::Behaviour {
 public:
  void Click();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Button> _button;
  engine::EventToken _clickToken = 0;
  bool _restarting = false;
};
