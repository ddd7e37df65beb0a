#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/Controller.h"

namespace engine::ui {
class Canvas;
}

// A canvas of pointer-only things (hints about clicking and dragging): shown while the mouse was
// used last, hidden while a pad was. The keys leave it as it is.
class HideInControllerMode : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Canvas> canvas;

  void Apply(const engine::ControllerPtr& controller);

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _controllerChange;
};
