#pragma once
#include "engine/core/Behaviour.h"
#include "level/BlockEventHook.h"

// A block that turns half a turn each time the bubble sticks to it. The stuck bubble keeps its
// place in the block's frame, so it turns with it.
class RotatingBlock : public engine::Behaviour {
 public:
  static constexpr float TURN_DEGREES = 180;
  static constexpr float TURN_TIME = 0.3f;

  void Awake() override;

  void HandleAttach(bool didAttach);

 private:
  BlockEventHook _onAttach;
};
