#pragma once
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

// The pictures the scenes draw in code: white shapes with smooth edges, tinted where they are used.
// Each is made once and shared.
class GameArt {
 public:
  // The game's colours for the scene screens and overlays.
  static constexpr engine::Color INK = engine::Color::FromRGB(0x2E3A59);
  static constexpr engine::Color CREAM = engine::Color::FromRGB(0xFFF8F0);
  static constexpr engine::Color CORAL = engine::Color::FromRGB(0xFF7A59);
  static constexpr engine::Color TEAL = engine::Color::FromRGB(0x2EC4B6);
  static constexpr engine::Color SUN = engine::Color::FromRGB(0xFFD166);
  static constexpr engine::Color SKY_TOP = engine::Color::FromRGB(0xFFE3CF);
  static constexpr engine::Color SKY_BOTTOM = engine::Color::FromRGB(0xCFDCFF);
  static constexpr engine::Color BUBBLE = engine::Color::FromRGB(0x9ED8FF);

  // A square, opaque but for a round opening in the middle: one world unit across.
  static engine::SpritePtr HoleSprite();
  // Rings for the loading indicator: a faint full ring and the solid ring that fills.
  static engine::SpritePtr RingFrameSprite();
  static engine::SpritePtr RingSprite();
  // A soft-edged, slightly wobbly disc for the zoom effect's blobs.
  static engine::SpritePtr BlobSprite();
  // A capsule standing on its bottom end, for the speed lines.
  static engine::SpritePtr LineSprite();
  // From the top colour to the bottom colour, for backdrops.
  static engine::SpritePtr Gradient(engine::Color top, engine::Color bottom);
  // A shiny bubble with a rim and a highlight.
  static engine::SpritePtr BubbleSprite();
  // A round speech bubble with a tail at its lower left.
  static engine::SpritePtr SpeechBubbleSprite();
};
