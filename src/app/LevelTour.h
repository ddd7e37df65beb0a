#pragma once
#include "app/CommandLine.h"

// --screenshot-levels DIR: every level the game offers, started afresh one after the other
// headless, drawn at rest once its shooter is ready and written as DIR/WorldNNN/LevelNNN.png
// (with --level, that level alone).
// Without --data-dir the run keeps to a scratch data dir, so a player's progress is not touched.
// Returns the exit code: 1 when a level did not start or a picture could not be written, 2 when
// there is no level to draw.
int RunLevelTour(const CommandLineOptions& options, const char* argv0);
