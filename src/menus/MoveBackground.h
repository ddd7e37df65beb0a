#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

// A backdrop that travels sideways with another rectangle (the row of world pages).
class MoveBackground : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::RectTransform> target;
  void LateUpdate() override;
};
