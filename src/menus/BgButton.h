#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}
class PauseAnimation;

// The dimmed background around the pause panel: a tap on it closes the pause.
class BgButton : public engine::Behaviour {
 public:
  engine::Ref<PauseAnimation> pauseAnimation;

  void Click();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Button> _button;
  engine::EventToken _clickToken = 0;
};
