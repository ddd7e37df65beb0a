#pragma once

// Puts the parts the bubble reads on the block templates of the special surfaces: SuperBounce
// (with its flash) on super-bouncy blocks, Water on water and current blocks, StickySpecial on
// the three pads. Safe to call more than once; the game and the play tests call it before the
// first level is built.
class SurfaceParts {
 public:
  static constexpr float STICKY_SPECIAL_GRAVITY = 0.5f;  // floaty flights from the special pad
  static constexpr float STICKY_REVERSE_GRAVITY = -0.5f; // falls upwards
  static constexpr float STICKY_NORMAL_GRAVITY = 1;
  static constexpr float WATER_CURRENT = 0;
  static constexpr float CURRENT_STRENGTH = 4;           // along the block's up axis
  static constexpr float WATER_PARTICLE_FREQ = 0.3f;

  static void Install();
};
