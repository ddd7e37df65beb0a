#include "menus/HideInControllerMode.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/input/InputMap.h"
#include "engine/ui/Canvas.h"

using namespace engine;

void HideInControllerMode::OnEnable() {
  // Added to its canvas's object, it may be enabled before anyone sets the field.
  if (!canvas.Get()) canvas = gameObject().GetComponent<ui::Canvas>();
  _controllerChange = Subscription(InputMap::OnLastActiveControllerChanged, [this](ControllerPtr c) { Apply(c); });
  Apply(InputMap::lastActiveController());
}

void HideInControllerMode::OnDisable() { _controllerChange.Reset(); }

void HideInControllerMode::Apply(const ControllerPtr& controller) {
  ui::Canvas* c = canvas.Get();
  // Nothing used yet counts as the mouse: the game starts pointer first.
  ControllerType type = controller ? controller->type() : ControllerType::mouse;
  switch (type) {
    case ControllerType::keyboard:
    case ControllerType::custom:
      return;
    case ControllerType::mouse:
      if (c) c->SetEnabled(true);
      return;
    case ControllerType::joystick:
      if (c) c->SetEnabled(false);
      return;
  }
  throw std::out_of_range("Unknown controller type");
}
