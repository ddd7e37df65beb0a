/*
 * Gathers the problems of level files and prints them with a summary. Run chooses between the
 * packaged assets and a directory on disk, and both walks pass level text to CheckBlueprintText,
 * which parses it with LevelJson and then applies CheckContent. World info and world pack info
 * files get checks of their own. Only the packaged walk compares folder names, world numbers and
 * level numbering. A bad file adds a problem and the walk moves on to the next.
 */
#include "level/LevelChecker.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <system_error>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StoredSettings.h"
#include "level/Blueprint.h"
#include "level/LevelJson.h"
#include "level/LevelLoaderSaver.h"

namespace fs = std::filesystem;

namespace {

std::string Name(LevelInfo info) {
  return std::to_string(info.worldNum) + "/" + std::to_string(info.levelNum);
}

// Reads one blueprint text and adds every problem it has; gives the blueprint when it parsed.
std::shared_ptr<Blueprint> CheckBlueprintText(const std::string& text, const std::string& file,
                                              std::vector<LevelChecker::Problem>& problems) {
  std::string error;
  std::vector<std::string> warnings;
  std::shared_ptr<Blueprint> blueprint = LevelJson::ReadBlueprint(text, &error, &warnings);
  if (!blueprint) {
    // The two messages compared here are made in LevelJson.cpp. If their wording changes there,
    // broken JSON is reported as "not a level" instead.
    problems.push_back({file, "", error.rfind("not valid JSON", 0) == 0 || error == "the file is empty"
                                      ? "bad JSON: " + error
                                      : "not a level: " + error});
    return nullptr;
  }
  std::string level = Name(blueprint->levelInfo);
  // Unknown block kinds do not stop the parse, so the content of such a level is checked as well.
  for (const std::string& warning : warnings) problems.push_back({file, level, "unknown block kind: " + warning});
  for (const std::string& what : LevelChecker::CheckContent(*blueprint)) problems.push_back({file, level, what});
  return blueprint;
}

bool ParsesAsWorldInfo(const std::string& text, const std::string& file,
                       std::vector<LevelChecker::Problem>& problems, WorldInfo* info) {
  std::string error;
  std::optional<WorldInfo> parsed = LevelJson::ReadWorldInfo(text, &error);
  if (!parsed) {
    problems.push_back({file, "", "bad world info: " + error});
    return false;
  }
  // Filled only on success; callers that need just the check pass null.
  if (info) *info = *parsed;
  return true;
}

void CheckWorldPackInfo(const std::optional<std::string>& text, const std::string& file,
                        std::vector<LevelChecker::Problem>& problems) {
  if (!text) {
    problems.push_back({file, "", "unreadable or missing world pack info"});
    return;
  }
  std::string error;
  std::optional<WorldPackInfo> info = LevelJson::ReadWorldPackInfo(*text, &error);
  if (!info) problems.push_back({file, "", "bad world pack info: " + error});
  else if (info->modified <= 0) problems.push_back({file, "", "world pack info has no modification time"});
}

bool IsDataDirFile(const std::string& name) {
  return name == engine::StoredSettings::FILE_NAME || name == "progress.json" || name == LevelChecker::EDITOR_RECOVERY_FILE;
}

// "World007" -> 7; -1 for any other name.
int WorldFolderNumber(const std::string& name) {
  // Five letters and at least three digits: "World07" has seven characters and gives -1.
  if (name.size() < 8 || name.rfind("World", 0) != 0) return -1;
  std::string digits = name.substr(5);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  // Nine digits at most, since 999999999 still fits an int while a longer number could make
  // std::stoi throw.
  if (digits.size() > 9) return -1;
  return std::stoi(digits);
}

}  // namespace

std::vector<std::string> LevelChecker::CheckContent(const Blueprint& blueprint) {
  int starts = 0, goals = 0, gems = 0;
  for (const auto& tile : blueprint.tileDataList) {
    if (!tile) continue;
    // Each comparison adds 1 or 0. A level with two starts, no goal and three gems ends with "2
    // starts, more than one" and "no goal".
    starts += tile->blockType == BlockType::start;
    goals += tile->blockType == BlockType::end;
    gems += tile->blockType == BlockType::valuable;
  }
  std::vector<std::string> problems;
  if (starts == 0) problems.push_back("no start");
  if (starts > 1) problems.push_back(std::to_string(starts) + " starts, more than one");
  if (goals == 0) problems.push_back("no goal");
  if (goals > 1) problems.push_back(std::to_string(goals) + " goals, more than one");
  if (gems != GEMS_PER_LEVEL)
    problems.push_back(std::to_string(gems) + " gems, not " + std::to_string(GEMS_PER_LEVEL));
  return problems;
}

std::vector<LevelChecker::Problem> LevelChecker::CheckPackaged(int* levelsChecked) {
  std::vector<Problem> problems;
  int levels = 0;
  const std::string root = LevelLoaderSaver::GetRootDirectoryResources();
  CheckWorldPackInfo(engine::Resources::LoadText(LevelLoaderSaver::GetWorldPackPathResources()),
                     LevelLoaderSaver::GetWorldPackPathResources(), problems);
  for (const std::string& folder : engine::Resources::ListDirectories(root)) {
    std::string dir = root + "/" + folder;
    int worldNum = WorldFolderNumber(folder);
    if (worldNum < 0) {
      problems.push_back({dir, "", "not a world directory (WorldNNN)"});
      continue;
    }
    // Extra leading zeros survive the parse, so "World0007" also gives 7. The folder must
    // therefore equal the path the loader makes from that number; its files are checked either
    // way.
    if (LevelLoaderSaver::GetWorldDirectoryResources(worldNum) != dir)
      problems.push_back({dir, "", "world directory name is not " +
                                       LevelLoaderSaver::GetWorldDirectoryResources(worldNum)});
    bool hasWorldInfo = false;
    // Sorted and free of duplicates, which serves both the "used twice" test and the search for a
    // gap after the loop.
    std::set<std::int32_t> levelNums;
    for (const std::string& file : engine::Resources::ListFileNames(dir)) {
      std::filesystem::path path(file);
      std::string name = path.stem().string();
      std::string asset = dir + "/" + name;
      // The game reads only .json files here (and warns about the rest).
      if (path.extension() != ".json") {
        problems.push_back({dir + "/" + file, "", "not a .json file: the game ignores it"});
        continue;
      }
      std::optional<std::string> text = engine::Resources::LoadText(dir + "/" + file);
      if (name == "worldInfo") {
        // Set before the content is looked at, so a broken world info is not reported as missing
        // too.
        hasWorldInfo = true;
        WorldInfo info;
        if (text && ParsesAsWorldInfo(*text, asset, problems, &info) && info.worldNum != worldNum)
          problems.push_back({asset, "", "world info says world " + std::to_string(info.worldNum)});
        if (!text) problems.push_back({asset, "", "unreadable"});
        continue;
      }
      // Counted before the text is tested, so unreadable and unparsable levels are part of the
      // total.
      ++levels;
      if (!text) {
        problems.push_back({asset, "", "unreadable"});
        continue;
      }
      std::shared_ptr<Blueprint> blueprint = CheckBlueprintText(*text, asset, problems);
      if (!blueprint) continue;
      const LevelInfo& info = blueprint->levelInfo;
      if (info.worldNum != worldNum)
        problems.push_back({asset, Name(info), "level belongs to world " + std::to_string(info.worldNum)});
      if (!levelNums.insert(info.levelNum).second)
        problems.push_back({asset, Name(info), "level number used twice in the world"});
    }
    if (!hasWorldInfo) problems.push_back({dir, "", "no worldInfo"});
    // The registry counts a packaged world's levels, so their numbers must run 0 to count - 1.
    std::int32_t expected = 0;
    // Only the first gap is reported. For levels 0, 1 and 3 the loop reaches 3 while expecting 2
    // and reports "not numbered 0 to 2 (level 2 is missing)".
    for (std::int32_t n : levelNums) {
      if (n != expected) {
        problems.push_back({dir, "", "levels are not numbered 0 to " + std::to_string(levelNums.size() - 1) +
                                         " (level " + std::to_string(expected) + " is missing)"});
        break;
      }
      ++expected;
    }
  }
  if (levelsChecked) *levelsChecked = levels;
  return problems;
}

std::vector<LevelChecker::Problem> LevelChecker::CheckDirectory(const fs::path& dir, int* levelsChecked) {
  std::vector<Problem> problems;
  int levels = 0;
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    problems.push_back({dir.string(), "", "not a directory"});
  } else {
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      // Kept apart from ec, which ends the walk: an entry whose type cannot be read is merely
      // skipped.
      std::error_code typeError;
      if (!it->is_regular_file(typeError) || it->path().extension() != ".json") continue;
      // A user data dir also holds the game's own files beside the level folders.
      if (it.depth() == 0 && IsDataDirFile(it->path().filename().string())) continue;
      files.push_back(it->path());
    }
    if (ec) problems.push_back({dir.string(), "", "cannot list: " + ec.message()});
  }
  // The order of a directory walk is unspecified; sorting makes the report the same from run to
  // run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string error;
    std::optional<std::string> text = engine::ReadWholeFile(file, &error);
    std::string stem = file.stem().string();
    // Comes before the test for missing text because CheckWorldPackInfo reports that case itself.
    if (stem == "worldPackInfo") {
      CheckWorldPackInfo(text, file.string(), problems);
      continue;
    }
    if (!text) {
      problems.push_back({file.string(), "", "unreadable: " + error});
      // Keeps the total in line with the packaged check, where unreadable levels count as well.
      if (stem != "worldInfo") ++levels;
      continue;
    }
    if (stem == "worldInfo") {
      ParsesAsWorldInfo(*text, file.string(), problems, nullptr);
      continue;
    }
    ++levels;
    CheckBlueprintText(*text, file.string(), problems);
  }
  if (levelsChecked) *levelsChecked = levels;
  return problems;
}

int LevelChecker::Run(const fs::path& dir, std::ostream& out) {
  std::error_code ec;
  // An empty path means the packaged levels, so it is not tested as a directory.
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    out << dir.string() << ": not a directory\n";
    return 2;
  }
  int levels = 0;
  std::vector<Problem> problems = dir.empty() ? CheckPackaged(&levels) : CheckDirectory(dir, &levels);
  for (const Problem& p : problems) {
    out << p.file << ": ";
    if (!p.level.empty()) out << "level " << p.level << ": ";
    out << p.what << "\n";
  }
  out << "Checked " << levels << (levels == 1 ? " level" : " levels") << ": " << problems.size()
      << (problems.size() == 1 ? " problem" : " problems") << "\n";
  // Any problem gives 1, including those about folders or world info and not just about levels.
  return problems.empty() ? 0 : 1;
}
