#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class InputPlayer;
}
namespace engine::ui {
class Button;
}
class PauseAnimation;

// The pause panel's way back to the game: its button, the controller's Start (which also opened
// the pause) and the escape key. The panel slides out first. (The pad's B is left to the save
// slots, where it shows the clear button.)
class PauseBackButton : public engine::Behaviour {
 public:
  static constexpr float PUNCH = -0.1f;
  static constexpr float PUNCH_TIME = 0.2f;
  static constexpr int PUNCH_VIBRATO = 3;

  engine::Ref<PauseAnimation> pauseAnimation;

  void Click();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool OnTop() const;
  engine::InputPlayer* _player = nullptr;
  engine::Ref<engine::ui::Button> _button;
  engine::EventToken _clickToken = 0;
  engine::Tween _punch;
};
