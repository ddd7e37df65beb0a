#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/LayerMask.h"
#include "level/BlockEventHook.h"

// Turns its block to point away from the wall it sits on, when the section is ready, when it is
// reset and whenever it is enabled.
class AlignToWall : public engine::Behaviour {
 public:
  engine::LayerMask groundLayer;
  engine::LayerMask otherAlignedLayer;

  void Awake() override;
  void OnEnable() override;
  void Align();

 private:
  BlockEventHook _onReady, _onReset;
};
