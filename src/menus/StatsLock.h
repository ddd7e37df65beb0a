#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

// The card shown while no world is complete: tapping its lock rattles it.
class StatsLock : public engine::Behaviour {
 public:
  static constexpr float RATTLE_DEGREES = 30;
  static constexpr float RATTLE_TIME = 0.5f;

  engine::Ref<engine::ui::RectTransform> lockRect;

  void Click();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Button> _button;
  engine::EventToken _clickToken = 0;
  engine::Tween _rattle;
};
