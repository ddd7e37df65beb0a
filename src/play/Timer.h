#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Canvas;
class Text;
}  // namespace engine::ui

// The in-level timer display: shown exactly while the timers are switched on; writes the global
// timer (long format) and the level timer (short format) every frame.
class Timer : public engine::Behaviour {
 public:
  static constexpr engine::Vector2 TEXT_SIZE{420, 80};

  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::Text> globalTimerText;
  engine::Ref<engine::ui::Text> levelTimerText;

  // The level scene's display: a canvas of its own with the global time under the Back button
  // and the level time under the Pause button.
  static Timer* Create(engine::Transform* parent = nullptr);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void HandleChangeEnabled(bool enabled);

  engine::Subscription _onChangeEnabled;
};
