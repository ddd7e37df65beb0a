#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Sprite.h"
#include "level/BlockEventHook.h"
#include "level/BlockSpriteType.h"

namespace engine {
class SpriteMask;
class SpriteRenderer;
}  // namespace engine
class SBlock;

// Chooses one of seven ground sprites, and its quarter turn, from the four side neighbours it
// finds when the section is ready. Neighbours are looked for along the world axes.
class BlockSpriteHandler : public engine::Behaviour {
 public:
  // Template values, one sprite per BlockSpriteType.
  engine::SpritePtr spriteSide, spriteCorner, spriteHorseshoe, spriteTwoSides, spriteFourSides, spriteNone,
      spriteInside;
  engine::LayerMask groundLayer;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::SpriteMask> spriteMask;  // optional; copies the sprite

  void HandleSprite();
  void UpdateSprite();

  BlockSpriteType type() const { return _type; }
  const std::array<bool, 4>& blockedDirections() const { return _blockedDirections; }
  const engine::SpritePtr& SpriteOf(BlockSpriteType type) const;

  void Awake() override;

 private:
  BlockSpriteType _type = BlockSpriteType::none;
  std::array<bool, 4> _blockedDirections{};  // up, left, down, right
  SBlock* _sBlock = nullptr;
  BlockEventHook _onReady;
};
