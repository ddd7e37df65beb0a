/*
 * Points the block's up axis by what AwayFromWall gives for its current position and both layer
 * masks; without an SBlock above it no hooks are made, and enabling still aligns it.
 */
#include "level/AlignToWall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "level/SBlock.h"
#include "level/WallAlign.h"

void AlignToWall::Awake() {
  if (SBlock* block = GetComponentInParent<SBlock>()) {
    _onReady = BlockEventHook(*block, block->OnSectionReady, [this] { Align(); });
    _onReset = BlockEventHook(*block, block->OnSectionReset, [this] { Align(); });
  }
}

void AlignToWall::OnEnable() { Align(); }

void AlignToWall::Align() {
  transform().SetUp(AwayFromWall(transform().position(), groundLayer, otherAlignedLayer));
}
