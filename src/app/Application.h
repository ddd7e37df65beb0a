#pragma once
#include <SDL_stdinc.h>

#include <functional>

#include "app/CommandLine.h"

// Runs the game with parsed options; returns the process exit code.
int RunApplication(const CommandLineOptions& options, const char* argv0);

// The parts of a run, for tools that drive the game in-process (RunApplication is made of them):
//   InitializeGame(options, argv0);   // paths, seed, the game's wiring, the first scene
//   SetUpHeadless(540, 960, 150);
//   GameLoop loop;                    // app/GameLoop.h: Queue(event), Frame()
//   ... loop.Frame() ...
//   ShutdownGame();
// The first scene is options.level's (through StartLevel), else the demo, else the game's start.
// Sound tests, replays, recording and the report are RunApplication's; nothing of them here.
void InitializeGame(const CommandLineOptions& options, const char* argv0);
// Frames without a window: no drawing back end, screen and picture of that size, that density
// (0: none reported, the screen's fallback applies).
void SetUpHeadless(int width, int height, float dpi = 0);
// Ends the run: every scene and object goes.
void ShutdownGame();

// One frame of the window's loop, for tools that time it (the window benchmarks): SDL performance
// counters at its start, where its drawing starts, around its present and at its end (after
// waiting for the next frame),
// whether it was drawn, and whether autoplay started the next level's game afresh in it.
struct WindowFrame {
  long long index = 0;
  Uint64 start = 0, drawStart = 0, presentStart = 0, presentEnd = 0, end = 0;
  bool drawn = false;
  bool restarted = false;
};
// Heard after every frame of a windowed run; null: nobody listens.
void SetWindowFrameObserver(std::function<void(const WindowFrame&)> observer);
