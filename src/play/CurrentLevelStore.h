#pragma once

// Level play keeps its current level in the active save slot, reads the levels' records from it,
// and takes up whichever slot becomes active. Run once at start-up, before the first scene.
void ConnectCurrentLevelToProgress();
