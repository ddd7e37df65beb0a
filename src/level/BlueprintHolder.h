#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "level/LevelInfo.h"
#include "level/WorldInfo.h"
#include "level/WorldPackInfo.h"

class Blueprint;
struct WorldPack;
struct World;

// The registry of every level and world. Initialises itself on first use, reading the levels
// either straight from the packaged resources or, when FeaturesManager says so, from copies in
// the user data directory that it first refreshes from the packaged levels when those are newer.
// The level-management operations keep the held data and the level files in step. Main thread
// only.
class BlueprintHolder {
 public:
  static constexpr std::int32_t WORLDS_TO_LOAD = 20;
  static inline bool DEBUG = false;

  // Keys in the order they were added.
  static const std::vector<LevelInfo>& loadedLevels();
  // World headers in loading order.
  static const std::vector<WorldInfo>& loadedWorlds();
  // For a loaded world, its levels are numbered 0 to levelCount - 1.
  static const std::map<std::int32_t, std::int32_t>& levelCount();
  // levelCount of one world, 0 for a world that is not loaded.
  static std::int32_t LevelCountOf(std::int32_t worldNum);
  // The newest modification known to be in the user data directory.
  static WorldPackInfo worldPackInfo();

  // The held blueprint, else the one read from its file (then held); null when neither exists.
  static std::shared_ptr<Blueprint> GetBlueprint(LevelInfo levelInfo);
  static bool IsHoldingBlueprint(LevelInfo levelInfo);
  // Held, or its file exists in the user data directory.
  static bool DoesLevelExist(LevelInfo levelInfo);
  static bool DoesWorldExist(std::int32_t worldNum);
  // The first loaded world with that number; WorldInfo(0, false, false, false) when none.
  static WorldInfo GetWorldInfo(std::int32_t worldNum);

  // The one way a changed blueprint reaches the disk. Does not touch lastModified.
  static bool SaveChangesToBlueprint(Blueprint& blueprint);
  static bool SwapBlueprints(LevelInfo first, LevelInfo second);
  // Appends the level to another world and removes it from its own.
  static bool MoveBlueprintToWorld(LevelInfo levelInfo, std::int32_t worldNum);
  // Appends a copy of the level to its own world; gives the copy (null on failure).
  static std::shared_ptr<Blueprint> DuplicateBlueprint(LevelInfo levelInfo);
  // Removes the level and renumbers the later levels of its world to close the gap.
  static bool DeleteBlueprint(LevelInfo levelInfo);
  // Appends an empty level to the world (made first when missing); gives it, null on failure.
  static std::shared_ptr<Blueprint> CreateNewBlueprint(std::int32_t worldNum);
  // A number for a world of the player's own: the highest below WORLDS_TO_LOAD not in use, so
  // that worlds the game ships later (numbered from the bottom up) do not land on it; -1 when
  // every number is taken.
  static std::int32_t FreeWorldNumber();
  // An empty world; custom (the player's own) unless in developer mode.
  static bool CreateNewWorld(std::int32_t worldNum);
  static bool CreateNewWorld(std::int32_t worldNum, bool custom);
  // Copies the packaged levels over the user data directory when they are newer.
  static void UpdateWorldsFromResources();

  // Forgets everything; the next use initialises again (tests, level tools).
  static void Reset();

 private:
  static void EnsureInitialised();
  static void InitialiseFromResources();
  static void LoadCustomWorldsFromFiles();
  static void InitialiseFromFiles();
  static void TrustFolderNumber(World& world);
  static void LoadAllBlueprints();
  static std::shared_ptr<Blueprint> LoadBlueprintFromFile(LevelInfo levelInfo);
  static bool AddToHolder(const std::shared_ptr<Blueprint>& blueprint);
  static std::shared_ptr<Blueprint> Find(LevelInfo levelInfo);
  static bool PrepareSave(Blueprint& blueprint);
  static bool SetNewPositionForBlueprint(const std::shared_ptr<Blueprint>& blueprint,
                                         LevelInfo newInfo);
  static std::shared_ptr<Blueprint> CopyToWorld(Blueprint& blueprint, std::int32_t worldNum);
  enum class UpdateResult { written, skipped, failed };
  static UpdateResult UpdateBlueprintFile(Blueprint& blueprint);
  static void UpdateAllWorlds(WorldPack& worldPack);

  static inline bool _initialised = false;
  static inline bool _initialising = false;
  static inline bool _copyMode = false;
  // While the packaged levels are being copied the world-pack info is written once, at the end.
  static inline bool _updatingWorlds = false;
  static inline std::unordered_map<LevelInfo, std::shared_ptr<Blueprint>> _blueprints;
  static inline std::vector<LevelInfo> _loadedLevels;
  static inline std::vector<WorldInfo> _loadedWorlds;
  static inline WorldPackInfo _worldPackInfo;
  static inline std::map<std::int32_t, std::int32_t> _levelCount;
};
