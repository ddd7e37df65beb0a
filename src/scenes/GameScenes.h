#pragma once
#include <utility>

#include "level/LevelInfo.h"
#include "play/PlayType.h"

// Installs the elements and characters into the block templates, registers the builder of every
// scene of the game under its name (the first scene, the root "Main", the splash, the dummy, the
// level, and the screens that stand in for those still to be made), and points the scene hooks that nobody has set at the goal, the shooter and the emoji sequences.
void RegisterGameScenes();
// Opens the first scene, which opens "Main"; from there the game walks on by itself.
void StartGame();
// Opens the root and the level scene on its own, playing that level: the way in for a player who
// names a level, and for replays and tools.
void StartLevel(LevelInfo level, PlayType playType = PlayType::story);
// Opens the root and the editor scene on its own, editing that level.
void StartEditor(LevelInfo level);

// A portrait-friendly window for a display of that size: 9:16, as tall as fits comfortably.
std::pair<int, int> DefaultWindowSize(int displayWidth, int displayHeight);
