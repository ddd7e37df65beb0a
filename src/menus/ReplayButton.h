#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Button;
}
class PauseAnimation;

// Plays the level again from its start (the bubble is spat anew; the level stays as it is) or,
// as the next-level button, moves on to the next level; then the panel slides out and its scene
// backs out. One click only.
class ReplayButton : public engine::Behaviour {
 public:
  bool doGotoNextLevel = false;
  engine::Ref<PauseAnimation> pauseAnimation;

  bool isClicked() const { return _isClicked; }
  void Click();

  void Awake() override;
  void OnDestroy() override;

 private:
  bool _isClicked = false;
  engine::Ref<engine::ui::Button> _button;
  engine::EventToken _clickToken = 0;
  engine::Tween _punch;
};
