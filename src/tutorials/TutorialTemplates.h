#pragma once
#include <vector>

#include "tutorials/TutorialManager.h"

class LevelGenerator;
class Prefab;

// The tutorials of the first world, the message box and the reminder overlay, and the level
// scene's part that holds them. Message rectangles are in level units (the bottom-left cell's
// centre is (0.5, 0.5)) and sit on empty cells of their level's drawing.
class TutorialTemplates {
 public:
  // Under the level's own screen (its buttons, the stick, the pad's hint draw over a box they
  // meet), over the level, under any other screen.
  static constexpr int MESSAGES_SORTING_ORDER = -1;
  static constexpr int REMINDER_SORTING_ORDER = 2;
  static constexpr float JUMP_MESSAGE1_TIME = 1.2f;
  static constexpr float MESSAGE_MAX_FONT = 60;
  static constexpr float MESSAGE_MIN_FONT = 24;
  static constexpr float MESSAGE_PADDING = 24;  // canvas units inside the box

  static const std::vector<TutorialPrefab>& Tutorials();
  static const Prefab& MessagePrefab();

  // Into the level scene being built: the tutorial manager with its messages' canvas, and the
  // reminder overlay, both hooked to the level's flow.
  static TutorialManager* BuildLevelParts(LevelGenerator* generator);
};
