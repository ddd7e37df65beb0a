#pragma once
#include <utility>

// Registers the builder of every scene of the game under its name (the first scene, the root
// "Main", the splash, the dummy, and the screens that stand in for those still to be made), and
// points the scene hooks that nobody has set at the goal, the shooter and the emoji sequences.
void RegisterGameScenes();
// Opens the first scene, which opens "Main"; from there the game walks on by itself.
void StartGame();

// A portrait-friendly window for a display of that size: 9:16, as tall as fits comfortably.
std::pair<int, int> DefaultWindowSize(int displayWidth, int displayHeight);
