/*
 * Maps world and level numbers to JSON files, and moves blueprints, world infos and the world pack
 * info between those files and memory. A load resolves the path, reads the whole text and hands it
 * to LevelJson; a save runs the other way, from text to folder to atomic write. Packaged levels go
 * through the same parsing helpers but are fetched by asset name instead of file path. Failures
 * are logged at the point where they occur and reach the caller as false, null or nullopt. No
 * state is kept between calls, so the numbers passed in, or stored in the record being saved,
 * decide which file is touched.
 */
#include "level/LevelLoaderSaver.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/LogNote.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "level/Blueprint.h"
#include "level/LevelJson.h"
#include "level/WorldPack.h"

namespace fs = std::filesystem;

namespace {

// The three kinds of file, as named in the messages.
struct Kind {
  const char* name;  // "level", "world", "world pack"
};
constexpr Kind LEVEL{"level"};
constexpr Kind WORLD{"world"};
constexpr Kind WORLD_PACK{"world pack"};

// Keeps the leading dot because it is compared with fs::path::extension(), which includes it.
constexpr const char* LEVEL_EXTENSION = ".json";

// The error_code overload reports a missing or unreachable path as false instead of throwing. A
// directory of that name also gives false.
bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The file's text, or nullopt after logging why there is none.
std::optional<std::string> ReadFile(const fs::path& path, Kind kind) {
  std::string where = path.string();
  if (!IsFile(path)) {
    engine::LogError(std::string("Failed to load ") + kind.name + " from: " + where);
    return std::nullopt;
  }
  // The size is checked before reading so that an oversized file is not pulled into memory. A file
  // of exactly 16 MiB still passes. If the size cannot be determined, the read goes ahead and
  // reports its own error.
  std::error_code ec;
  std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > LevelJson::MAX_FILE_BYTES) {
    engine::LogError(std::string("Failed to parse ") + kind.name + " from: " + where +
                     " (larger than " + std::to_string(LevelJson::MAX_FILE_BYTES >> 20) + " MiB)");
    return std::nullopt;
  }
  std::string error;
  std::optional<std::string> text = engine::ReadWholeFile(path, &error);
  if (!text) engine::LogError(std::string("Failed to read ") + kind.name + " from: " + where + " (" + error + ")");
  return text;
}

// The location is used only in messages, so a disk path and an asset name both work. Warnings do
// not reject the level: they are logged one by one and the blueprint is still returned.
std::shared_ptr<Blueprint> ParseBlueprint(const std::string& text, const std::string& where) {
  std::string error;
  std::vector<std::string> warnings;
  std::shared_ptr<Blueprint> blueprint = LevelJson::ReadBlueprint(text, &error, &warnings);
  if (!blueprint) {
    engine::LogError("Failed to parse level from: " + where + " (" + error + ")");
    return nullptr;
  }
  for (const std::string& warning : warnings) engine::LogWarning("Level " + where + ": " + warning);
  return blueprint;
}

// A parse failure is logged here and passed on as nullopt, so callers can return the result
// directly.
std::optional<WorldInfo> ParseWorldInfo(const std::string& text, const std::string& where) {
  std::string error;
  std::optional<WorldInfo> info = LevelJson::ReadWorldInfo(text, &error);
  if (!info) engine::LogError("Failed to parse world from: " + where + " (" + error + ")");
  return info;
}

std::optional<WorldPackInfo> ParseWorldPackInfo(const std::string& text, const std::string& where) {
  std::string error;
  std::optional<WorldPackInfo> info = LevelJson::ReadWorldPackInfo(text, &error);
  if (!info) engine::LogError("Failed to parse world pack from: " + where + " (" + error + ")");
  return info;
}

// Creates missing parent folders too, and succeeds when the folder is already there. An error from
// the creation is ignored if the directory turns out to exist, since that is all the callers need.
bool EnsureDirectory(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec && !IsDirectory(dir)) {
    engine::LogError("Failed to create world directory: " + dir.string() + " (" + ec.message() + ")");
    return false;
  }
  return true;
}

// The kind affects only the wording of the error. Success is not logged here; callers add their
// own note.
bool WriteText(const fs::path& path, std::string_view text, Kind kind) {
  std::string error;
  if (!engine::WriteFileAtomically(path, text, &error)) {
    engine::LogError(std::string("Failed to save ") + kind.name + " to: " + path.string() + " (" +
                     error + ")");
    return false;
  }
  return true;
}

// The path is only for the message; nothing is written. Blueprints can fail here because they may
// hold values that JSON cannot carry, such as a NaN float.
std::optional<std::string> Serialise(const Blueprint& blueprint, const fs::path& path) {
  std::string error;
  std::optional<std::string> text = LevelJson::Write(blueprint, &error);
  if (!text) engine::LogError("Failed to save level to: " + path.string() + " (" + error + ")");
  return text;
}

// Used to clear away staged files after a failure that has already been logged, so its own result
// is dropped.
void RemoveQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace

// --- paths -------------------------------------------------------------------------------------

fs::path LevelLoaderSaver::GetRootDirectory() { return engine::Paths::UserDataDir(); }

// The number is padded, not cut: 3 gives "World003" and 1234 gives "World1234", so different
// numbers keep different folders.
fs::path LevelLoaderSaver::GetWorldDirectory(std::int32_t worldNum) {
  return GetRootDirectory() / ("World" + LevelJson::ThreeDigits(worldNum));
}

// World 3, level 12 gives World003/Blueprint012.json under the root directory.
fs::path LevelLoaderSaver::GetLevelPath(std::int32_t worldNum, std::int32_t levelNum) {
  return GetWorldDirectory(worldNum) / ("Blueprint" + LevelJson::ThreeDigits(levelNum) + ".json");
}

fs::path LevelLoaderSaver::GetWorldPath(std::int32_t worldNum) {
  return GetWorldDirectory(worldNum) / "worldInfo.json";
}

// Sits beside the world folders, not inside one, so deleting a world leaves it alone.
fs::path LevelLoaderSaver::GetWorldPackPath() { return GetRootDirectory() / "worldPackInfo.json"; }

// Resource names are plain strings joined with "/", not fs::path, so the separator is the same on
// every platform.
std::string LevelLoaderSaver::GetRootDirectoryResources() { return "Blueprints"; }

std::string LevelLoaderSaver::GetWorldDirectoryResources(std::int32_t worldNum) {
  return GetRootDirectoryResources() + "/World" + LevelJson::ThreeDigits(worldNum);
}

std::string LevelLoaderSaver::GetWorldPackPathResources() {
  return GetRootDirectoryResources() + "/worldPackInfo";
}

// --- queries -----------------------------------------------------------------------------------

bool LevelLoaderSaver::LevelExistsInFile(std::int32_t worldNum, std::int32_t levelNum) {
  // Lets a caller test for a level without the error that loading a missing file would log.
  return IsFile(GetLevelPath(worldNum, levelNum));
}

bool LevelLoaderSaver::WorldFolderExists(std::int32_t worldNum) {
  return IsDirectory(GetWorldDirectory(worldNum));
}

bool LevelLoaderSaver::WorldPackInfoExistsInFile() { return IsFile(GetWorldPackPath()); }

// --- blueprints --------------------------------------------------------------------------------

std::shared_ptr<Blueprint> LevelLoaderSaver::LoadBlueprintFile(const fs::path& path) {
  std::optional<std::string> text = ReadFile(path, LEVEL);
  if (!text) return nullptr;
  return ParseBlueprint(*text, path.string());
}

std::shared_ptr<Blueprint> LevelLoaderSaver::LoadLevelFromFile(std::int32_t worldNum,
                                                               std::int32_t levelNum) {
  return LoadBlueprintFile(GetLevelPath(worldNum, levelNum));
}

// The target comes from the numbers inside the blueprint, so changing its levelInfo changes which
// file is overwritten.
bool LevelLoaderSaver::SaveLevelToFile(const Blueprint& blueprint) {
  const LevelInfo& info = blueprint.levelInfo;
  fs::path path = GetLevelPath(info.worldNum, info.levelNum);
  // Serialising comes first, so a blueprint that cannot be written leaves no new folder and no
  // changed file.
  std::optional<std::string> text = Serialise(blueprint, path);
  if (!text) return false;
  if (!EnsureDirectory(GetWorldDirectory(info.worldNum))) return false;
  if (!WriteText(path, *text, LEVEL)) return false;
  engine::LogNote("Level saved to: " + path.string());
  return true;
}

// Saves two levels in three stages: serialise both, write both to temporary names, then rename
// both over their targets. Nothing on disk changes until both have serialised and their paths are
// known to differ.
bool LevelLoaderSaver::SaveLevelsToFiles(const Blueprint& first, const Blueprint& second) {
  const Blueprint* blueprints[2] = {&first, &second};
  fs::path paths[2];
  fs::path staged[2];
  std::string texts[2];
  for (int i = 0; i < 2; ++i) {
    const LevelInfo& info = blueprints[i]->levelInfo;
    paths[i] = GetLevelPath(info.worldNum, info.levelNum);
    staged[i] = paths[i];
    // Appended to the full name, giving "Blueprint003.json.new". Staying in the target's folder
    // keeps the later rename within one directory.
    staged[i] += ".new";
    std::optional<std::string> text = Serialise(*blueprints[i], paths[i]);
    if (!text) return false;
    texts[i] = std::move(*text);
  }
  // With equal paths both blueprints would also share one staged file, and the second would
  // overwrite the first.
  if (paths[0] == paths[1]) {
    engine::LogError("Failed to save level to: " + paths[0].string() +
                     " (two levels cannot share one file)");
    return false;
  }
  // Both files are written beside their targets first, so a full disk leaves both old files.
  for (int i = 0; i < 2; ++i) {
    const LevelInfo& info = blueprints[i]->levelInfo;
    std::string error;
    if (!EnsureDirectory(GetWorldDirectory(info.worldNum)) ||
        !engine::WriteFileAtomically(staged[i], texts[i], &error)) {
      // An empty error means EnsureDirectory failed, and it has already logged its own message.
      if (!error.empty())
        engine::LogError("Failed to save level to: " + paths[i].string() + " (" + error + ")");
      // Drops the files staged in earlier passes; the targets have not been touched yet.
      for (int j = 0; j < i; ++j) RemoveQuietly(staged[j]);
      return false;
    }
  }
  bool ok = true;
  for (int i = 0; i < 2; ++i) {
    std::error_code ec;
    // The rename replaces an existing target. A failure on one level does not stop the other from
    // being tried, so a false result can still mean that one of the two was replaced.
    fs::rename(staged[i], paths[i], ec);
    if (ec) {
      engine::LogError("Failed to save level to: " + paths[i].string() + " (" + ec.message() + ")");
      RemoveQuietly(staged[i]);
      ok = false;
      continue;
    }
    engine::LogNote("Level saved to: " + paths[i].string());
  }
  return ok;
}

// Copies the bytes without parsing them, so the content, including any numbers stored in it, stays
// exactly as in the source. An existing target is replaced.
bool LevelLoaderSaver::CopyLevelFile(LevelInfo from, LevelInfo to) {
  fs::path source = GetLevelPath(from.worldNum, from.levelNum);
  fs::path target = GetLevelPath(to.worldNum, to.levelNum);
  std::string error;
  std::optional<std::string> bytes = engine::ReadWholeFile(source, &error);
  if (!bytes) {
    engine::LogError("Failed to read level from: " + source.string() + " (" + error + ")");
    return false;
  }
  if (!EnsureDirectory(GetWorldDirectory(to.worldNum)) || !WriteText(target, *bytes, LEVEL))
    return false;
  engine::LogNote("Level saved to: " + target.string());
  return true;
}

bool LevelLoaderSaver::DeleteLevelFile(std::int32_t worldNum, std::int32_t levelNum) {
  fs::path path = GetLevelPath(worldNum, levelNum);
  if (!IsFile(path)) {
    // Whatever else sits there (a directory) is not ours to delete.
    engine::LogError("Failed to load level from: " + path.string());
    return false;
  }
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) {
    engine::LogError("Failed to delete level file: " + path.string() + " (" + ec.message() + ")");
    return false;
  }
  // The flag controls only the log line; the deletion happens either way.
  if (DEBUG) engine::Log("Level file deleted: " + path.string());
  return true;
}

// --- worlds ------------------------------------------------------------------------------------

bool LevelLoaderSaver::CreateWorldFolder(std::int32_t worldNum) {
  return EnsureDirectory(GetWorldDirectory(worldNum));
}

// Removes the folder with everything in it, not just levels. If it fails part-way, entries already
// removed are not restored.
bool LevelLoaderSaver::DeleteWorldFolder(std::int32_t worldNum) {
  fs::path dir = GetWorldDirectory(worldNum);
  if (!IsDirectory(dir)) {
    engine::LogError("Failed find world directory: " + dir.string());
    return false;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (ec) {
    engine::LogError("Failed to delete world directory: " + dir.string() + " (" + ec.message() + ")");
    return false;
  }
  if (DEBUG) engine::Log("World directory deleted: " + dir.string());
  return true;
}

std::optional<WorldInfo> LevelLoaderSaver::LoadWorldFromFile(std::int32_t worldNum) {
  fs::path path = GetWorldPath(worldNum);
  std::optional<std::string> text = ReadFile(path, WORLD);
  if (!text) return std::nullopt;
  return ParseWorldInfo(*text, path.string());
}

bool LevelLoaderSaver::SaveWorldToFile(const WorldInfo& worldInfo) {
  fs::path path = GetWorldPath(worldInfo.worldNum);
  if (!CreateWorldFolder(worldInfo.worldNum)) return false;
  // World info is written to a plain string with no failure case, so only the folder and the file
  // write can fail.
  if (!WriteText(path, LevelJson::Write(worldInfo), WORLD)) return false;
  engine::LogNote("World saved to: " + path.string());
  return true;
}

bool LevelLoaderSaver::SaveAllWorlds(const std::vector<WorldInfo>& worlds) {
  bool ok = true;
  // The save stands on the left of && so that it runs even after an earlier failure. Swapping the
  // operands would skip the remaining worlds.
  for (const WorldInfo& world : worlds) ok = SaveWorldToFile(world) && ok;
  return ok;
}

std::optional<WorldPackInfo> LevelLoaderSaver::LoadWorldPackInfoFromFile() {
  fs::path path = GetWorldPackPath();
  std::optional<std::string> text = ReadFile(path, WORLD_PACK);
  if (!text) return std::nullopt;
  return ParseWorldPackInfo(*text, path.string());
}

bool LevelLoaderSaver::SaveWorldPackInfoToFile(const WorldPackInfo& worldPackInfo) {
  fs::path path = GetWorldPackPath();
  if (!WriteText(path, LevelJson::Write(worldPackInfo), WORLD_PACK)) return false;
  engine::LogNote("World Pack Info saved to: " + path.string());
  return true;
}

// --- packaged resources ------------------------------------------------------------------------

std::optional<WorldPackInfo> LevelLoaderSaver::LoadWorldPackInfoFromResources() {
  std::string asset = GetWorldPackPathResources();
  std::optional<std::string> text = engine::Resources::LoadText(asset);
  if (!text) {
    engine::LogError("Failed to load world pack from: " + asset);
    return std::nullopt;
  }
  return ParseWorldPackInfo(*text, asset);
}

// Reads folders 0 up to but not including maxWorld, so zero or less gives no worlds. An unreadable
// pack info is replaced by a default one and the worlds are still loaded.
WorldPack LevelLoaderSaver::LoadAllWorldsFromResources(std::int32_t maxWorld) {
  WorldPack pack;
  pack.worldPackInfo = LoadWorldPackInfoFromResources().value_or(WorldPackInfo{});
  for (std::int32_t n = 0; n < maxWorld; ++n) {
    std::string dir = GetWorldDirectoryResources(n);
    // Only .json files are levels: a backup ("Blueprint003.json.bak"), a note or a desktop's
    // index file beside them would otherwise be read as one more level, or as a level twice.
    std::vector<std::string> files, ignored;
    // Only the last suffix counts, so "Blueprint003.json.bak" has the extension ".bak" and is
    // ignored. The extension is examined before the name is moved into its list.
    for (std::string& file : engine::Resources::ListFileNames(dir))
      (fs::path(file).extension() == LEVEL_EXTENSION ? files : ignored).push_back(std::move(file));
    if (!ignored.empty()) {
      std::string names;
      for (const std::string& file : ignored) names += (names.empty() ? "" : ", ") + file;
      engine::LogWarning("Ignored files that are not levels in " + dir + ": " + names);
    }
    // Skipped folders leave no gap in the list. With levels in folders 0 and 2 only, the second
    // entry has folderNum 2, so use folderNum and not the index to find the folder.
    if (files.empty()) continue;
    World world;
    world.folderNum = n;
    for (const std::string& file : files) {
      // The stem tells worldInfo from levels and shortens the name in messages; loading itself
      // uses the full file name.
      std::string name = fs::path(file).stem().string();
      std::string asset = dir + "/" + name;
      std::optional<std::string> text = engine::Resources::LoadText(dir + "/" + file);
      bool isWorldInfo = name == "worldInfo";
      if (!text) {
        engine::LogError(std::string("Failed to read ") + (isWorldInfo ? "world" : "level") +
                         " from: " + asset);
        // One bad file costs only itself. A missing or unparsable worldInfo leaves the world's
        // default info, and the world is added even if none of its files could be used.
        continue;
      }
      if (isWorldInfo) {
        if (std::optional<WorldInfo> info = ParseWorldInfo(*text, asset)) world.worldInfo = *info;
      } else if (std::shared_ptr<Blueprint> blueprint = ParseBlueprint(*text, asset)) {
        world.blueprints.push_back(std::move(blueprint));
      }
    }
    if (DEBUG)
      engine::Log("Read packaged world " + std::to_string(n) + ": " +
                  std::to_string(world.blueprints.size()) + " blueprints");
    pack.worlds.push_back(std::move(world));
  }
  return pack;
}
