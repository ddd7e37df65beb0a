#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "level/BlockEventHook.h"

class SBlock;

// Keeps a child of a block upright however the block was turned: its up axis goes back to the
// world's up once the block's pieces have all turned to their walls.
class AlwaysUpRotated : public engine::Behaviour {
 public:
  engine::Ref<SBlock> sBlock;  // the block's own; its parents' when unset

  void Awake() override;

 private:
  BlockEventHook _onRealignLate;
};
