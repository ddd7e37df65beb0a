#pragma once

class LevelButton;

// The editing buttons of a level button on a developer or custom world's page: move the level
// left or right in its world, move it to the world before or after, duplicate it, remove it (on
// the third press), and make a new level of this world or a new custom world, opened in the editor
// at once. The level button shows the row that fits its world.
class LevelEditButtons {
 public:
  static constexpr float SIZE = 64;
  static void Add(LevelButton& button);
};
