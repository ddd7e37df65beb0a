/*
 * Picks a ground block's sprite from its surroundings. When the section is ready, HandleSprite
 * tests the four sides and stores the results; UpdateSprite passes them to TileCalculator and
 * applies the shape and turn to the renderer and the optional mask.
 */
#include "level/BlockSpriteHandler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "level/SBlock.h"
#include "level/TileCalculator.h"

namespace {
// The order must match BlockSpriteRotation, as the results are stored by the same index.
constexpr engine::Vector2 DIRECTIONS[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};  // up, left, down, right
}

void BlockSpriteHandler::Awake() {
  _sBlock = GetComponentInParent<SBlock>();
  if (_sBlock) _onReady = BlockEventHook(*_sBlock, _sBlock->OnSectionReady, [this] { HandleSprite(); });
}

void BlockSpriteHandler::HandleSprite() {
  _blockedDirections = {};
  engine::Vector2 at = transform().position();
  // Each test looks one unit away from the block's world position: from (3, 2), left is (2, 2).
  for (int d = 0; d < 4; ++d)
    _blockedDirections[d] = engine::Physics2D::OverlapPoint(at + DIRECTIONS[d], groundLayer) != nullptr;
  UpdateSprite();
}

const engine::SpritePtr& BlockSpriteHandler::SpriteOf(BlockSpriteType type) const {
  switch (type) {
    case BlockSpriteType::side: return spriteSide;
    case BlockSpriteType::corner: return spriteCorner;
    case BlockSpriteType::horseshoe: return spriteHorseshoe;
    case BlockSpriteType::twoSides: return spriteTwoSides;
    case BlockSpriteType::fourSides: return spriteFourSides;
    case BlockSpriteType::inside: return spriteInside;
    case BlockSpriteType::none: break;
  }
  return spriteNone;
}

// Works from the stored sides without new physics queries; HandleSprite is the call that looks
// again.
void BlockSpriteHandler::UpdateSprite() {
  BlockSpriteData data = TileCalculator::CalcSpriteData(_blockedDirections);
  _type = data.spriteType;
  engine::SpriteRenderer* renderer = spriteRenderer.Get();
  // The type is already stored, so type() is current even without a renderer.
  if (!renderer) return;
  renderer->sprite = SpriteOf(_type);
  // Touching a transform makes the next physics query resync every collider, and the neighbours'
  // queries follow this one, so an unchanged turn is left alone.
  float turn = static_cast<float>(data.spriteRotation) * 90.0f;
  // DeltaAngle takes the short way round, so a renderer at -90 already matches right, 3 × 90 =
  // 270.
  if (std::fabs(engine::Mathf::DeltaAngle(renderer->transform().rotation(), turn)) > 1e-3f)
    renderer->transform().SetRotation(turn);
  if (engine::SpriteMask* mask = spriteMask.Get()) mask->sprite = renderer->sprite;
}
