#pragma once
#include <optional>
#include <string>

struct CommandLineOptions;

// Checks the directories and files a run was given before anything starts, so that a wrong path
// is named in one line instead of showing up later as hundreds of load errors or a lost report.
// Gives the problem, or nothing when the run can go ahead. The user data dir is created when
// missing.
std::optional<std::string> CheckRunPaths(const CommandLineOptions& options);
