#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

class Blueprint;

// Checks level files the way a level designer and CI want: every problem on its own line, then
// a summary. Used by `mulloop --check-levels [DIR]`.
class LevelChecker {
 public:
  struct Problem {
    std::string file;   // asset path or file path
    std::string level;  // "world/level" when known, else ""
    std::string what;
  };

  // Problems of one blueprint's content: its start, its goal and its gems.
  static std::vector<std::string> CheckContent(const Blueprint& blueprint);

  // Every packaged level (assets/Blueprints), or every level file under `dir` when it is not
  // empty. Writes one line per problem and a summary to `out`; gives the process exit code:
  // 0 when no level has an error, 1 otherwise, 2 when `dir` is not a directory.
  static int Run(const std::filesystem::path& dir, std::ostream& out);

  // The same without printing.
  static std::vector<Problem> CheckPackaged(int* levelsChecked = nullptr);
  static std::vector<Problem> CheckDirectory(const std::filesystem::path& dir, int* levelsChecked = nullptr);

  static constexpr int GEMS_PER_LEVEL = 3;
  // The level editor's copy of unsaved work, at the top of the user data dir: not a level.
  static constexpr const char* EDITOR_RECOVERY_FILE = "editor_recovery.json";
};
