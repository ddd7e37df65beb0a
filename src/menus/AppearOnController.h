#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/Controller.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// The controller hint of the first level: it slides in from the side when a pad (or a remote)
// is picked up while the story's first level is played, showing the picture for that kind of
// controller, and slides out again when the player goes back to the mouse or the keys.
class AppearOnController : public engine::Behaviour {
 public:
  static constexpr float SLIDE_TIME = 0.5f;

  engine::Ref<engine::GameObject> objectToControl;
  engine::Ref<engine::GameObject> controllerDisplay, mfiControllerDisplay, SiriRemoteDisplay;
  float hideDistance = 1200;

  // Builds the hint into a level screen's column.
  static AppearOnController* BuildHint(engine::ui::RectTransform* column);

  // What is shown for that controller; `immediate` skips the slide.
  void Apply(const engine::ControllerPtr& controller, bool immediate);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::ui::RectTransform* panel() const;
  engine::Vector2 _startPos;
  engine::Subscription _controllerChange, _startLevel;
  engine::Tween _slide;
};
