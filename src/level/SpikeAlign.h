#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Sprite.h"
#include "level/BlockEventHook.h"

namespace engine {
class SpriteRenderer;
}

// A row of spikes: turns its block away from the wall it stands on, then shows a corner piece
// leaning on a wall beside it (mirrored for a wall on its right) or a plain row.
class SpikeAlign : public engine::Behaviour {
 public:
  std::vector<engine::SpritePtr> cornerSprites;
  std::vector<engine::SpritePtr> normalSprites;
  engine::SpritePtr cornerOutlineSprite;
  engine::SpritePtr normalOutlineSprite;
  engine::LayerMask groundLayer;
  engine::LayerMask otherAlignedLayer;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::SpriteRenderer> outlineSpriteRenderer;

  void Awake() override;
  void OnEnable() override;
  void Align();

 private:
  BlockEventHook _onRealign;
};
