/*
 * Pairs a sprite shape with its quarter turn, the form in which TileCalculator hands its choice to
 * BlockSpriteHandler; the default is the none shape, unturned.
 */
#pragma once
#include "level/BlockSpriteRotation.h"
#include "level/BlockSpriteType.h"

// A block sprite's shape and its quarter turn.
struct BlockSpriteData {
  BlockSpriteType spriteType = BlockSpriteType::none;
  BlockSpriteRotation spriteRotation = BlockSpriteRotation::up;

  constexpr BlockSpriteData() = default;
  // Explicit, so that a bare shape is not silently converted into an unturned sprite.
  constexpr explicit BlockSpriteData(BlockSpriteType type) : spriteType(type) {}
  constexpr BlockSpriteData(BlockSpriteType type, BlockSpriteRotation rotation)
      : spriteType(type), spriteRotation(rotation) {}
  constexpr bool operator==(const BlockSpriteData&) const = default;
};
