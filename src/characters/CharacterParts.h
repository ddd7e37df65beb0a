#pragma once

// Puts the characters on the start and goal block templates: the controller, its three
// characters with their looks and animations, the goal triggers and the speech bubbles. Safe to
// call more than once; the game and the play tests call it before the first level is built.
class CharacterParts {
 public:
  static void Install();
};
