#include "elements/RotatingBlock.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "level/SBlock.h"

void RotatingBlock::Awake() {
  if (SBlock* block = GetComponentInParent<SBlock>())
    _onAttach = BlockEventHook(*block, block->OnBubbleAttach, [this](bool didAttach) { HandleAttach(didAttach); });
}

void RotatingBlock::HandleAttach(bool didAttach) {
  // A second catch while the turn runs must not stack another half turn on it.
  if (!didAttach || engine::Tween::IsTweening(&transform())) return;
  engine::Tween::Rotate(transform(), transform().rotation() + TURN_DEGREES, TURN_TIME, engine::RotateMode::FastBeyond360);
}
