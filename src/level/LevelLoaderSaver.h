#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelInfo.h"
#include "level/WorldInfo.h"
#include "level/WorldPackInfo.h"

class Blueprint;
struct WorldPack;

// Reads and writes the level files: blueprints, world infos and the world-pack info, in the user
// data directory (ROOT/WorldNNN/BlueprintNNN.json, ROOT/WorldNNN/worldInfo.json,
// ROOT/worldPackInfo.json) and, read-only, in the packaged resources under "Blueprints".
// Everything is synchronous. Every failure is logged here with the file it concerns.
class LevelLoaderSaver {
 public:
  static inline bool DEBUG = false;

  static bool LevelExistsInFile(std::int32_t worldNum, std::int32_t levelNum);
  static bool WorldFolderExists(std::int32_t worldNum);
  static bool WorldPackInfoExistsInFile();

  // Null when the file is missing, unreadable or not a blueprint.
  static std::shared_ptr<Blueprint> LoadLevelFromFile(std::int32_t worldNum, std::int32_t levelNum);
  // Writes the file named by the blueprint's own levelInfo.
  static bool SaveLevelToFile(const Blueprint& blueprint);
  // Writes both blueprints' files, or, when either cannot be written, neither.
  static bool SaveLevelsToFiles(const Blueprint& first, const Blueprint& second);
  // Copies a level file byte for byte (for a level whose file could not be read).
  static bool CopyLevelFile(LevelInfo from, LevelInfo to);
  // Logs when the file is missing; deletes it when present. True when a file was deleted.
  static bool DeleteLevelFile(std::int32_t worldNum, std::int32_t levelNum);

  static bool CreateWorldFolder(std::int32_t worldNum);
  // Deletes the world directory with everything in it.
  static bool DeleteWorldFolder(std::int32_t worldNum);
  static std::optional<WorldInfo> LoadWorldFromFile(std::int32_t worldNum);
  static bool SaveWorldToFile(const WorldInfo& worldInfo);
  // Every world info of the list, in list order; true when all were written.
  static bool SaveAllWorlds(const std::vector<WorldInfo>& worlds);

  static std::optional<WorldPackInfo> LoadWorldPackInfoFromFile();
  static bool SaveWorldPackInfoToFile(const WorldPackInfo& worldPackInfo);

  // Worlds 0 to maxWorld - 1 of the packaged resources: the .json files of each world directory
  // (other files are named in one warning). A bad asset is logged and left out.
  static WorldPack LoadAllWorldsFromResources(std::int32_t maxWorld);
  static std::optional<WorldPackInfo> LoadWorldPackInfoFromResources();

  // A blueprint file anywhere (for tools); logs like LoadLevelFromFile.
  static std::shared_ptr<Blueprint> LoadBlueprintFile(const std::filesystem::path& path);

  static std::filesystem::path GetRootDirectory();
  static std::filesystem::path GetWorldDirectory(std::int32_t worldNum);
  static std::filesystem::path GetLevelPath(std::int32_t worldNum, std::int32_t levelNum);
  static std::filesystem::path GetWorldPath(std::int32_t worldNum);
  static std::filesystem::path GetWorldPackPath();
  static std::string GetRootDirectoryResources();
  static std::string GetWorldDirectoryResources(std::int32_t worldNum);
  static std::string GetWorldPackPathResources();
};
