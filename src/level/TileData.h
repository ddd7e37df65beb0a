#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "level/BlockType.h"

// One placed block. Shared by reference: the blueprint's list and the block built from it hold
// the same object.
struct TileData {
  // May hold a number no BlockType names: a kind from a newer level file, kept so that saving
  // writes it back (BlockTypes::IsValid tells).
  BlockType blockType = BlockType::regular;
  engine::Vector2 localPosition;  // cell centre relative to the section origin
  float localRotation = 0;        // degrees, counter-clockwise
  // Kept as read; nothing we build asks for the inverted placement.
  engine::Vector2 localPositionInverted;
  // Kept as read; block shapes measure their neighbours themselves.
  std::vector<bool> blockedDirections;

  TileData() = default;
  TileData(BlockType type, engine::Vector2 position, float rotation)
      : blockType(type), localPosition(position), localRotation(rotation) {}
};
