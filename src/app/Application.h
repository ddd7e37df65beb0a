#pragma once
#include "app/CommandLine.h"

// Runs the game with parsed options; returns the process exit code.
int RunApplication(const CommandLineOptions& options, const char* argv0);
