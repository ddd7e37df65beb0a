#pragma once
#include "engine/core/Math.h"

class LevelButton;

// The editing buttons of a level button on a developer or custom world's page: move the level
// left or right in its world, move it to the world before or after, duplicate it, remove it (on
// the third press), and make a new level of this world or a new custom world, opened in the editor
// at once. The level button shows the row that fits its world.
class LevelEditButtons {
 public:
  static constexpr float SIZE = 64;                        // the square buttons beside the face
  static constexpr float GAP = 10;
  static constexpr float SIDE_GAP = 24;                    // between the face and the side buttons
  static constexpr engine::Vector2 WIDE_SIZE{176, 68};     // New level, New world, under the face
  static constexpr float BOTTOM_GAP = 28;                  // under the face, clear of its number
  // The room around the face that the buttons take, for the page's slots.
  static constexpr float SIDE_ROOM = SIDE_GAP + SIZE;
  static constexpr float BOTTOM_ROOM = BOTTOM_GAP + WIDE_SIZE.y;
  static void Add(LevelButton& button);
};
