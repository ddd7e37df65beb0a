/*
 * Turns the spikes away from their wall, then probes both sides to choose corner or plain sprites.
 * Align runs on each enabling and again on the block's realign event.
 */
#include "level/SpikeAlign.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/SBlock.h"
#include "level/WallAlign.h"

namespace {
engine::SpritePtr Pick(const std::vector<engine::SpritePtr>& sprites) {
  if (sprites.empty()) return nullptr;
  return sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sprites.size())))];
}
}  // namespace

void SpikeAlign::Awake() {
  if (SBlock* block = GetComponentInParent<SBlock>())
    _onRealign = BlockEventHook(*block, block->OnSectionRealign, [this] { Align(); });
}

void SpikeAlign::OnEnable() { Align(); }

void SpikeAlign::Align() {
  engine::Vector2 at = transform().position();
  transform().SetUp(AwayFromWall(at, groundLayer, otherAlignedLayer));
  // Read after the turn, because the sides turn with the spikes: when they point left, their right
  // is the world's up.
  engine::Vector2 right = transform().right();
  bool corner = true, mirrored = false;
  // The left side is tested first, so spikes between two walls lean left, unmirrored.
  if (engine::Physics2D::OverlapPoint(at - right, groundLayer)) {
    mirrored = false;
  } else if (engine::Physics2D::OverlapPoint(at + right, groundLayer)) {
    mirrored = true;
  } else {
    corner = false;
  }
  if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
    // An empty list keeps the current sprite, but the flip is still set, which clears one left
    // from an earlier alignment.
    if (auto s = Pick(corner ? cornerSprites : normalSprites)) r->sprite = s;
    r->flipX = mirrored;
  }
  if (engine::SpriteRenderer* r = outlineSpriteRenderer.Get()) {
    if (auto s = corner ? cornerOutlineSprite : normalOutlineSprite) r->sprite = s;
    r->flipX = mirrored;
  }
}
