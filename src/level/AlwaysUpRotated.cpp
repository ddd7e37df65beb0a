/*
 * Sets the up axis back to (0, 1) on each late realign of its SBlock; with no block found, nothing
 * is hooked.
 */
#include "level/AlwaysUpRotated.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "level/SBlock.h"

void AlwaysUpRotated::Awake() {
  if (!sBlock) sBlock = GetComponentInParent<SBlock>();
  if (SBlock* block = sBlock.Get())
    _onRealignLate = BlockEventHook(*block, block->OnSectionRealignLate, [this] { transform().SetUp({0, 1}); });
}
