#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "level/BlockEventHook.h"

class IsEdgeBlock;

// Shows a child object only on edge blocks.
class EnableIfEdge : public engine::Behaviour {
 public:
  // Template values.
  engine::Ref<IsEdgeBlock> isEdgeBlock;
  engine::Ref<engine::GameObject> enableOnEdge;

  void HandleEdgeCheck(bool isEdge);

  void Awake() override;

 private:
  BlockEventHook _onCheckEdge;
};
