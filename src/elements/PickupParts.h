#pragma once
#include "engine/core/Math.h"

// Puts the goal-side elements on their block templates: power items, gems, keys, locks and
// inverse locks (the goal's characters come with the character parts). Safe to call more than
// once; the game and the play tests call it before the first level is built.
class PickupParts {
 public:
  static constexpr const char* FOLDER = "Sprites/Elements/";

  // Power items.
  static constexpr float POWER_RESPAWN_TIME = 3;
  static constexpr float POWER_GRAVITY = 1;         // a plain refill
  static constexpr float POWER_NOGRAV_GRAVITY = 0;  // the next flights go straight
  static constexpr engine::Color POWER_PARTICLES = engine::Color::FromRGB(0xFFD43B);
  static constexpr engine::Color POWER_NOGRAV_PARTICLES = engine::Color::FromRGB(0x5CD6FF);

  // Gems.
  static constexpr engine::Color GEM_COLLECTED_COLOR = engine::Color::FromRGB(0x9FB3D9, 0.55f);
  static constexpr float GEM_COLLECTED_SCALE = 0.75f;
  static constexpr engine::Color GEM_PARTICLES = engine::Color::FromRGB(0x5CE1E6);
  static constexpr float GEM_RADIUS = 0.35f;

  // Keys.
  static constexpr float KEY_PARTICLE_FREQ = 0.3f;
  static constexpr engine::Color KEY_PARTICLES = engine::Color::FromRGB(0xFFE08A);
  static constexpr float KEY_EMISSION_DIAMETER = 0.35f;
  static constexpr engine::Color KEY_DISABLED_COLOR = engine::Color::FromRGB(0x8A8598, 0.85f);
  static constexpr float KEY_WOBBLE_ANGLE = 8;
  static constexpr float KEY_WOBBLE_PERIOD = 1.6f;

  // The glyph wandering inside a lock.
  static constexpr float LOCK_GLYPH_SPEED = 0.22f;
  static constexpr float LOCK_GLYPH_ANGLE_CHANGE = 70;
  static constexpr float LOCK_GLYPH_RADIUS = 0.16f;
  static constexpr float LOCK_GLYPH_PARTICLE_FREQ = 0.45f;
  static constexpr float LOCK_GLYPH_EMISSION_DIAMETER = 0.06f;
  static constexpr engine::Vector2 LOCK_GLYPH_CENTRE{0, -0.07f};  // over the padlock's body

  static void Install();
};
