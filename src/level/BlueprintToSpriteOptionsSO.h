#pragma once
#include "engine/core/Math.h"

// A 2D vector of whole pixels.
struct PixelVector {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const PixelVector&) const = default;
};

// Colours and framing of the level thumbnails.
struct BlueprintToSpriteOptionsSO {
  engine::Color baseColor = engine::Color::clear();  // the atlas background
  engine::Color lineColor = engine::Color::white();  // one block's pixel
  PixelVector startOffset{0, 0};                     // where the sprite starts inside its slot
  PixelVector levelSize{32, 32};                     // the sprite's width and height
};
