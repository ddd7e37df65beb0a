/*
 * Keeps one shared Blueprint per loaded level in a map keyed by LevelInfo, beside the lists of
 * levels and worlds and the level count of each world. The first query fills them, either from the
 * packaged levels in place plus the player's custom worlds, or from copies in user data that are
 * refreshed first when the packaged stamp is newer. Saves pass through PrepareSave, which raises
 * the pack's stamp before a level is written. Levels of a world are numbered from 0 without gaps,
 * so a new level goes to the number equal to the count and a deletion moves the later ones down.
 */
#include "level/BlueprintHolder.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "level/Blueprint.h"
#include "level/LevelLoaderSaver.h"
#include "level/Ticks.h"
#include "level/WorldPack.h"
#include "platform/DeveloperMode.h"
#include "platform/FeaturesManager.h"

namespace {

std::string Name(LevelInfo info) {
  return std::to_string(info.worldNum) + "/" + std::to_string(info.levelNum);
}

}  // namespace

// --- initialisation ----------------------------------------------------------------------------

void BlueprintHolder::Reset() {
  // With both flags cleared, the next query loads everything again. Blueprints that callers still
  // hold stay alive through their shared pointers, but the registry no longer knows them.
  _initialised = false;
  _initialising = false;
  _copyMode = false;
  _updatingWorlds = false;
  _blueprints.clear();
  _loadedLevels.clear();
  _loadedWorlds.clear();
  _worldPackInfo = WorldPackInfo{};
  _levelCount.clear();
}

void BlueprintHolder::EnsureInitialised() {
  // Loading calls methods that start with EnsureInitialised themselves, such as DoesWorldExist and
  // SaveChangesToBlueprint. The second flag lets those calls return at once and work on the
  // half-filled registry; without it they would start the loading again without end.
  if (_initialised || _initialising) return;
  Reset();
  // Must come after Reset, which clears this flag.
  _initialising = true;
  _copyMode = !FeaturesManager::disableCopyLevelsToLocalStorage;
  if (_copyMode) InitialiseFromFiles();
  else InitialiseFromResources();
  _initialising = false;
  _initialised = true;
  if (DEBUG)
    engine::Log("Blueprint registry holds " + std::to_string(_blueprints.size()) + " levels in " +
                std::to_string(_loadedWorlds.size()) + " worlds (" +
                (_copyMode ? "copied to user data" : "packaged") + ")");
}

void BlueprintHolder::TrustFolderNumber(World& world) {
  // A world header that names another world (or is missing, so names world 0) would otherwise
  // merge two worlds and, when copying, replace the other world's directory.
  if (world.worldInfo.worldNum == world.folderNum) return;
  engine::LogWarning("World info of " + LevelLoaderSaver::GetWorldDirectoryResources(world.folderNum) +
                     " says world " + std::to_string(world.worldInfo.worldNum) + "; world " +
                     std::to_string(world.folderNum) + " is used");
  // Only the header is corrected. The blueprints keep the levelInfo they were read with, which is
  // why UpdateAllWorlds compares each of them with the world number again.
  world.worldInfo.worldNum = world.folderNum;
}

void BlueprintHolder::InitialiseFromResources() {
  WorldPack pack = LevelLoaderSaver::LoadAllWorldsFromResources(WORLDS_TO_LOAD);
  for (World& world : pack.worlds) {
    TrustFolderNumber(world);
    _loadedWorlds.push_back(world.worldInfo);
    _levelCount[world.worldInfo.worldNum] = static_cast<std::int32_t>(world.blueprints.size());
  }
  for (World& world : pack.worlds) {
    // A second blueprint of a level is not held, so it must not count as one more level either:
    // story play would move on to a number that has no blueprint.
    std::int32_t held = 0;
    // AddToHolder returns false for a level that is already held, and that adds 0: ten blueprints
    // of which two name the same level give a count of 9.
    for (const std::shared_ptr<Blueprint>& blueprint : world.blueprints) held += AddToHolder(blueprint);
    _levelCount[world.worldInfo.worldNum] = held;
  }
  // Comes last, so that the packaged worlds are already listed and a folder in user data with the
  // same number is passed over.
  LoadCustomWorldsFromFiles();
}

void BlueprintHolder::LoadCustomWorldsFromFiles() {
  // The player's own worlds live only in the user data dir; without this they would be gone at
  // the next start whenever the packaged levels are read in place.
  for (std::int32_t n = 0; n < WORLDS_TO_LOAD; ++n) {
    // A world needs its level 0 to be taken up; a folder without that file is ignored.
    if (DoesWorldExist(n) || !LevelLoaderSaver::WorldFolderExists(n) || !LevelLoaderSaver::LevelExistsInFile(n, 0))
      continue;
    std::optional<WorldInfo> info = LevelLoaderSaver::LoadWorldFromFile(n);
    if (!info || !info->isCustomWorld) continue;
    // The folder number wins over the header, as it does for packaged worlds, because the level
    // files are looked up by it.
    info->worldNum = n;
    _loadedWorlds.push_back(*info);
    // Counts up from 0 to the first missing file. With files 0, 1 and 3 the count is 2, and level
    // 3 is not loaded.
    std::int32_t count = 0;
    while (LevelLoaderSaver::LevelExistsInFile(n, count)) ++count;
    _levelCount[n] = count;
    for (std::int32_t level = 0; level < count; ++level) LoadBlueprintFromFile(LevelInfo(n, level));
  }
}

void BlueprintHolder::InitialiseFromFiles() {
  // Without a pack info file nothing has been recorded as copied yet, so the packaged levels are
  // copied before anything is read.
  if (!LevelLoaderSaver::WorldPackInfoExistsInFile()) UpdateWorldsFromResources();
  // Read back from the file and not taken from memory: the copying raises the stamp in memory for
  // each newer level, while the file is written only after a complete copy.
  _worldPackInfo = LevelLoaderSaver::LoadWorldPackInfoFromFile().value_or(WorldPackInfo{});
  std::optional<WorldPackInfo> packaged = LevelLoaderSaver::LoadWorldPackInfoFromResources();
  // A pack stamped 200 replaces copies stamped 100, but not copies stamped 200 or later. Since
  // saving a level raises the stored stamp to that level's own, a recent edit also holds back an
  // older pack.
  if (packaged && _worldPackInfo.modified < packaged->modified) {
    UpdateWorldsFromResources();
    _worldPackInfo = *packaged;
  }

  for (std::int32_t n = 0; n < WORLDS_TO_LOAD; ++n) {
    if (!LevelLoaderSaver::LevelExistsInFile(n, 0)) continue;
    std::optional<WorldInfo> info = LevelLoaderSaver::LoadWorldFromFile(n);
    if (!info) {
      // Its files stay as they are; a guessed header could turn a custom world into one that
      // the packaged levels replace.
      engine::LogWarning("World " + std::to_string(n) + " is not loaded: its world info cannot be read");
      continue;
    }
    if (info->worldNum != n) {
      engine::LogWarning("World info of " + LevelLoaderSaver::GetWorldPath(n).string() + " says world " +
                         std::to_string(info->worldNum) + "; world " + std::to_string(n) + " is used");
      info->worldNum = n;
    }
    _loadedWorlds.push_back(*info);
  }
  // The same count as for custom worlds: it ends at the first gap, and LoadAllBlueprints reads
  // just the levels below it.
  for (const WorldInfo& world : _loadedWorlds) {
    std::int32_t count = 0;
    while (LevelLoaderSaver::LevelExistsInFile(world.worldNum, count)) ++count;
    _levelCount[world.worldNum] = count;
  }
  LoadAllBlueprints();
}

void BlueprintHolder::LoadAllBlueprints() {
  for (const WorldInfo& world : _loadedWorlds) {
    std::int32_t count = _levelCount[world.worldNum];
    for (std::int32_t level = 0; level < count; ++level)
      LoadBlueprintFromFile(LevelInfo(world.worldNum, level));
  }
}

// --- copying the packaged levels ---------------------------------------------------------------

void BlueprintHolder::UpdateWorldsFromResources() {
  // Does nothing when called from InitialiseFromFiles, as loading is then under way. A call from
  // elsewhere loads the registry first, so that UpdateAllWorlds compares with the stored stamp.
  EnsureInitialised();
  WorldPack pack = LevelLoaderSaver::LoadAllWorldsFromResources(WORLDS_TO_LOAD);
  UpdateAllWorlds(pack);
}

namespace {
bool IsCustomWorldOnDisk(std::int32_t worldNum) {
  std::optional<WorldInfo> stored = LevelLoaderSaver::LoadWorldFromFile(worldNum);
  return stored && stored->isCustomWorld;
}
}  // namespace

void BlueprintHolder::UpdateAllWorlds(WorldPack& worldPack) {
  // Equal stamps count as up to date, so the same pack is not copied twice.
  if (_worldPackInfo.modified >= worldPack.worldPackInfo.modified) {
    engine::Log("Did not update world pack. Source was not newer");
    return;
  }
  int written = 0;
  bool complete = true;
  // While this is set, PrepareSave raises the stamp in memory only. Written to the file halfway,
  // it could make an interrupted copy look finished at the next start.
  _updatingWorlds = true;
  for (World& world : worldPack.worlds) {
    TrustFolderNumber(world);
    std::int32_t worldNum = world.worldInfo.worldNum;
    // The player's world there may be marked custom even where the packaged one is not.
    bool playersWorld = LevelLoaderSaver::WorldFolderExists(worldNum) &&
                        (world.worldInfo.isCustomWorld || IsCustomWorldOnDisk(worldNum));
    // The folder has to exist for this, so a custom world that comes with the pack is still copied
    // once, when the player has no folder of that number yet.
    if (playersWorld) {
      // Players' levels: once there, never overwritten, not even level by level.
      if (DEBUG) engine::Log("Custom world " + std::to_string(worldNum) + " kept as it is");
      continue;
    }
    // The whole folder goes first, so that levels the new pack no longer has do not stay behind
    // and get counted as levels of the world.
    if (LevelLoaderSaver::WorldFolderExists(worldNum) && !LevelLoaderSaver::DeleteWorldFolder(worldNum))
      complete = false;
    // A failure here does not stop the loop. The remaining levels and worlds are still tried, and
    // only the record of a complete copy is held back.
    if (!LevelLoaderSaver::CreateWorldFolder(worldNum) ||
        !LevelLoaderSaver::SaveWorldToFile(world.worldInfo))
      complete = false;
    for (const std::shared_ptr<Blueprint>& blueprint : world.blueprints) {
      if (blueprint->levelInfo.worldNum != worldNum) {
        // Stored under its own levelInfo it would land in another world's directory.
        engine::LogWarning("Packaged level " + Name(blueprint->levelInfo) + " found in " +
                           LevelLoaderSaver::GetWorldDirectoryResources(world.folderNum) +
                           " belongs to another world; not copied");
        continue;
      }
      switch (UpdateBlueprintFile(*blueprint)) {
        case UpdateResult::written: ++written; break;
        case UpdateResult::skipped: break;
        case UpdateResult::failed: complete = false; break;
      }
    }
  }
  _updatingWorlds = false;
  // Only a complete copy is recorded as up to date, so a failed one is tried again next start.
  if (complete) complete = LevelLoaderSaver::SaveWorldPackInfoToFile(worldPack.worldPackInfo);
  if (!complete)
    engine::LogError("The packaged levels were not all copied; they are copied again at the next start");
  engine::Log("Updated " + std::to_string(written) + " blueprint files");
}

BlueprintHolder::UpdateResult BlueprintHolder::UpdateBlueprintFile(Blueprint& blueprint) {
  const LevelInfo& info = blueprint.levelInfo;
  // UpdateAllWorlds has just deleted the folder, so a file found here was left by a failed
  // deletion or written for an earlier blueprint of the same level in this pack. It stays if its
  // stamp is equal or newer; one that cannot be read is written over.
  if (LevelLoaderSaver::LevelExistsInFile(info.worldNum, info.levelNum)) {
    std::shared_ptr<Blueprint> existing = LevelLoaderSaver::LoadLevelFromFile(info.worldNum, info.levelNum);
    if (existing && existing->blueprintInfo.lastModified >= blueprint.blueprintInfo.lastModified)
      return UpdateResult::skipped;
  }
  return SaveChangesToBlueprint(blueprint) ? UpdateResult::written : UpdateResult::failed;
}

// --- queries -----------------------------------------------------------------------------------

const std::vector<LevelInfo>& BlueprintHolder::loadedLevels() {
  EnsureInitialised();
  // The reference is to the registry's own list, which grows and shrinks as levels are loaded and
  // deleted. Copy it before changing levels inside a loop over it.
  return _loadedLevels;
}

const std::vector<WorldInfo>& BlueprintHolder::loadedWorlds() {
  EnsureInitialised();
  return _loadedWorlds;
}

const std::map<std::int32_t, std::int32_t>& BlueprintHolder::levelCount() {
  EnsureInitialised();
  return _levelCount;
}

// Gives 0 for a world that is not loaded. It looks the number up without operator[], which would
// add an entry, and DeleteBlueprint takes a missing entry to mean that the world is not loaded.
std::int32_t BlueprintHolder::LevelCountOf(std::int32_t worldNum) {
  EnsureInitialised();
  auto it = _levelCount.find(worldNum);
  return it == _levelCount.end() ? 0 : it->second;
}

WorldPackInfo BlueprintHolder::worldPackInfo() {
  EnsureInitialised();
  return _worldPackInfo;
}

// Looks only at what is held: it neither loads the registry nor reads a file, so callers run
// EnsureInitialised first.
std::shared_ptr<Blueprint> BlueprintHolder::Find(LevelInfo levelInfo) {
  auto it = _blueprints.find(levelInfo);
  return it == _blueprints.end() ? nullptr : it->second;
}

std::shared_ptr<Blueprint> BlueprintHolder::GetBlueprint(LevelInfo levelInfo) {
  EnsureInitialised();
  if (std::shared_ptr<Blueprint> held = Find(levelInfo)) return held;
  // A level outside the counted range, such as one past a gap, can still be read this way. It is
  // then held, so the next call returns the same object, but the count of its world does not
  // change. Null when the file gives no blueprint.
  return LoadBlueprintFromFile(levelInfo);
}

bool BlueprintHolder::IsHoldingBlueprint(LevelInfo levelInfo) {
  EnsureInitialised();
  return _blueprints.count(levelInfo) > 0;
}

// Also true for a file that was not loaded, so true here does not mean that the level is held or
// counted.
bool BlueprintHolder::DoesLevelExist(LevelInfo levelInfo) {
  return IsHoldingBlueprint(levelInfo) ||
         LevelLoaderSaver::LevelExistsInFile(levelInfo.worldNum, levelInfo.levelNum);
}

bool BlueprintHolder::DoesWorldExist(std::int32_t worldNum) {
  EnsureInitialised();
  return std::any_of(_loadedWorlds.begin(), _loadedWorlds.end(),
                     [&](const WorldInfo& w) { return w.worldNum == worldNum; });
}

WorldInfo BlueprintHolder::GetWorldInfo(std::int32_t worldNum) {
  EnsureInitialised();
  for (const WorldInfo& world : _loadedWorlds)
    if (world.worldNum == worldNum) return world;
  // The result for an unknown world looks like an ordinary header of world 0. Callers that need to
  // tell them apart ask DoesWorldExist first.
  engine::LogError("World does not exist");
  return WorldInfo(0, false, false, false);
}

std::shared_ptr<Blueprint> BlueprintHolder::LoadBlueprintFromFile(LevelInfo levelInfo) {
  std::shared_ptr<Blueprint> blueprint =
      LevelLoaderSaver::LoadLevelFromFile(levelInfo.worldNum, levelInfo.levelNum);
  if (!blueprint) {
    engine::LogError("Blueprint doesn't exist");
    return nullptr;
  }
  if (blueprint->levelInfo != levelInfo) {
    engine::LogWarning("blueprint levelinfo doesn't match filename and folder for " +
                       std::to_string(levelInfo.worldNum) + "/" + std::to_string(levelInfo.levelNum));
    // The place of the file decides, since the levelInfo is both the key in the map and the place
    // the level is saved to. Left as it was, the next save would write over another level. The
    // file itself is not changed here.
    blueprint->levelInfo = levelInfo;
  }
  AddToHolder(blueprint);
  return blueprint;
}

bool BlueprintHolder::AddToHolder(const std::shared_ptr<Blueprint>& blueprint) {
  // The first blueprint of a level stays. Replacing it would leave callers of GetBlueprint with an
  // object that is no longer the registry's, and would list the level twice.
  if (_blueprints.count(blueprint->levelInfo)) {
    engine::LogError("Already holding this blueprint");
    return false;
  }
  _blueprints.emplace(blueprint->levelInfo, blueprint);
  _loadedLevels.push_back(blueprint->levelInfo);
  return true;
}

// --- changes -----------------------------------------------------------------------------------

bool BlueprintHolder::PrepareSave(Blueprint& blueprint) {
  // A creation time of 0 means that none has been set yet, so later saves keep the first one.
  if (blueprint.blueprintInfo.created == 0) blueprint.blueprintInfo.created = Ticks::Now();
  // With a pack stamp of 100 and a level changed at 150, the pack stamp becomes 150, and packaged
  // levels stamped 120 no longer count as newer at the next start.
  if (blueprint.blueprintInfo.lastModified > _worldPackInfo.modified) {
    WorldPackInfo previous = _worldPackInfo;
    _worldPackInfo.modified = blueprint.blueprintInfo.lastModified;
    // If the newer stamp cannot be recorded, a later refresh from the packaged levels could
    // replace this very level, so the level is not written either.
    if (!_updatingWorlds && !LevelLoaderSaver::SaveWorldPackInfoToFile(_worldPackInfo)) {
      // Puts the old stamp back so that memory and file agree. Otherwise the next save would find
      // the stamp high enough and write the level without it ever being recorded.
      _worldPackInfo = previous;
      return false;
    }
  }
  return true;
}

bool BlueprintHolder::SaveChangesToBlueprint(Blueprint& blueprint) {
  EnsureInitialised();
  // The order matters: the level is written only once the pack's stamp is recorded. The level's
  // own lastModified is taken as it stands.
  return PrepareSave(blueprint) && LevelLoaderSaver::SaveLevelToFile(blueprint);
}

bool BlueprintHolder::SetNewPositionForBlueprint(const std::shared_ptr<Blueprint>& blueprint,
                                                 LevelInfo newInfo) {
  // The old key has to go before levelInfo changes, since it is the only record of where the
  // blueprint is held. Whatever is held at the new place is replaced, in the map and then in the
  // file, so the caller must have moved or dropped it already.
  _blueprints.erase(blueprint->levelInfo);
  blueprint->levelInfo = newInfo;
  _blueprints[newInfo] = blueprint;
  return SaveChangesToBlueprint(*blueprint);
}

bool BlueprintHolder::SwapBlueprints(LevelInfo first, LevelInfo second) {
  EnsureInitialised();
  std::shared_ptr<Blueprint> a = Find(first);
  std::shared_ptr<Blueprint> b = Find(second);
  if (!a) engine::LogError("Blueprint " + Name(first) + " did not exist");
  if (!b) engine::LogError("Blueprint " + Name(second) + " did not exist");
  if (!a || !b) return false;
  if (!IsHoldingBlueprint(first) || !IsHoldingBlueprint(second)) {
    engine::LogError("Can't swap two levels that are not loaded");
    return false;
  }
  // Swapping a level with itself counts as done, and nothing is written.
  if (first == second) return true;

  // Clears both keys before filling them, so the same steps serve to swap the two and to put them
  // back. Callers' pointers stay valid throughout; only the levelInfo inside the objects changes.
  auto place = [&](LevelInfo infoA, LevelInfo infoB) {
    _blueprints.erase(first);
    _blueprints.erase(second);
    a->levelInfo = infoA;
    b->levelInfo = infoB;
    _blueprints[infoA] = a;
    _blueprints[infoB] = b;
  };
  place(second, first);
  // Both files are written or neither, so a failed swap cannot leave one level in two files.
  if (PrepareSave(*a) && PrepareSave(*b) && LevelLoaderSaver::SaveLevelsToFiles(*a, *b)) return true;
  place(first, second);
  engine::LogError("Levels " + Name(first) + " and " + Name(second) + " were not swapped");
  return false;
}

std::shared_ptr<Blueprint> BlueprintHolder::CopyToWorld(Blueprint& blueprint, std::int32_t worldNum) {
  if (worldNum < 0) {
    engine::LogError("World " + std::to_string(worldNum) + " is negative. Can't copy to it.");
    return nullptr;
  }
  // Copying to a world that does not exist creates it. The new world then has a count of 0, so the
  // level becomes its level 0.
  if (!DoesWorldExist(worldNum) && !CreateNewWorld(worldNum)) return nullptr;
  LevelInfo place(worldNum, LevelCountOf(worldNum));
  // A file past a gap in the numbering is not loaded but is still somebody's level.
  if (_blueprints.count(place) ||
      (_copyMode && LevelLoaderSaver::LevelExistsInFile(place.worldNum, place.levelNum))) {
    engine::LogError("Level " + Name(place) + " already exists in " +
                     LevelLoaderSaver::GetLevelPath(place.worldNum, place.levelNum).string() +
                     "; nothing copied over it");
    return nullptr;
  }
  // The save takes the target file from levelInfo, so the source carries the new place just for
  // the call. It gets its own back before the result is looked at, as it is still held under the
  // old key.
  LevelInfo old = blueprint.levelInfo;
  blueprint.levelInfo = place;
  bool saved = SaveChangesToBlueprint(blueprint);
  blueprint.levelInfo = old;
  if (!saved) return nullptr;
  _levelCount[worldNum] += 1;
  // The copy is read back from its file, so it shares no tiles with the source and editing one
  // leaves the other alone. The count already includes it, because the file exists by now.
  return LoadBlueprintFromFile(place);
}

std::shared_ptr<Blueprint> BlueprintHolder::DuplicateBlueprint(LevelInfo levelInfo) {
  EnsureInitialised();
  std::shared_ptr<Blueprint> blueprint = Find(levelInfo);
  if (!blueprint) {
    engine::LogError("Blueprint doesn't exist.");
    return nullptr;
  }
  return CopyToWorld(*blueprint, levelInfo.worldNum);
}

bool BlueprintHolder::MoveBlueprintToWorld(LevelInfo levelInfo, std::int32_t worldNum) {
  EnsureInitialised();
  std::shared_ptr<Blueprint> blueprint = Find(levelInfo);
  if (!blueprint) {
    engine::LogError("Blueprint doesn't exist.");
    return false;
  }
  // Without its copy the level must stay where it is.
  if (!CopyToWorld(*blueprint, worldNum)) return false;
  // Within one world this moves the level to the end: of five levels, level 1 is copied to 5, then
  // 2 to 5 move down, and the copy ends up as level 4.
  return DeleteBlueprint(levelInfo);
}

bool BlueprintHolder::DeleteBlueprint(LevelInfo levelInfo) {
  EnsureInitialised();
  const std::int32_t w = levelInfo.worldNum, l = levelInfo.levelNum;
  // Only reported, because a level whose file could not be read is not held but still has a
  // number, and can be deleted through it.
  if (!IsHoldingBlueprint(levelInfo)) engine::LogError("Oops");
  auto countIt = _levelCount.find(w);
  if (countIt == _levelCount.end() || l < 0 || l >= countIt->second) {
    // Going on would delete the last level of the world (or of no world) instead.
    engine::LogError("Level " + Name(levelInfo) + " is not a level of a loaded world; nothing deleted");
    return false;
  }
  const std::int32_t count = countIt->second;
  // Kept until the first move has succeeded, so that the level can be put back if it fails.
  std::shared_ptr<Blueprint> removed = Find(levelInfo);
  _blueprints.erase(levelInfo);

  // Each later level is written over the one below, lowest first, so that no level is overwritten
  // before it has moved. Deleting level 1 of five moves 2 to 1, 3 to 2 and 4 to 3; file 4 is then
  // left over.
  for (std::int32_t k = l + 1; k < count; ++k) {
    LevelInfo from(w, k), to(w, k - 1);
    std::shared_ptr<Blueprint> moving = Find(from);
    bool moved;
    if (moving) {
      moved = SetNewPositionForBlueprint(moving, to);
    } else {
      // Its file could not be read; it keeps its place in the order as it is.
      engine::LogWarning("Level " + Name(from) + " is not loaded; its file is moved to " + Name(to) +
                         " unread");
      moved = LevelLoaderSaver::CopyLevelFile(from, to);
    }
    if (moved) continue;

    // The file of `to` still holds what it held before this step: make the held data say so.
    if (moving) {
      _blueprints.erase(to);
      moving->levelInfo = from;
      _blueprints[from] = moving;
    }
    _blueprints.erase(to);
    // The first move failed, so the file of the deleted level is untouched: it is held again and
    // the world is as before.
    if (k == l + 1) {
      if (removed) _blueprints[to] = removed;
      engine::LogError("Level " + Name(levelInfo) + " was not deleted: level " + Name(from) +
                       " could not be moved down");
    } else {
      // The level from this file was already moved one down, so it now exists twice on disk.
      // Reading it again gives the second place an object of its own. If moving 3 to 2 fails while
      // level 1 is being deleted, files 1 and 2 both hold the former level 2.
      if (std::shared_ptr<Blueprint> again = LevelLoaderSaver::LoadLevelFromFile(w, k - 1)) {
        again->levelInfo = to;
        _blueprints[to] = again;
      }
      engine::LogError("Deleting level " + Name(levelInfo) + " stopped at level " + Name(from) +
                       ", which could not be moved down; levels " + Name(LevelInfo(w, k - 2)) +
                       " and " + Name(to) + " are now the same level");
    }
    // The count stays as it was, since the number of files has not changed.
    return false;
  }

  // By now the last file is either a leftover of the final move or, when the last level was the
  // one to delete, that level itself. The list of places therefore loses its last number and not
  // the one passed in.
  bool deleted = LevelLoaderSaver::DeleteLevelFile(w, count - 1);
  LevelInfo last(w, count - 1);
  auto listed = std::find(_loadedLevels.begin(), _loadedLevels.end(), last);
  if (listed != _loadedLevels.end()) _loadedLevels.erase(listed);
  countIt->second = count - 1;
  return deleted;
}

std::shared_ptr<Blueprint> BlueprintHolder::CreateNewBlueprint(std::int32_t worldNum) {
  EnsureInitialised();
  std::shared_ptr<Blueprint> empty = Blueprint::Empty(LevelInfo(worldNum, LevelCountOf(worldNum)));
  // The object returned is the one read back from the new file, not the empty one made here. Null
  // when the world number is negative, the world cannot be created or the save fails.
  return CopyToWorld(*empty, worldNum);
}

std::int32_t BlueprintHolder::FreeWorldNumber() {
  EnsureInitialised();
  // Searches downwards from the highest number that is loaded at start, away from worlds numbered
  // from 0 up. Gives -1 when every number is taken, which CopyToWorld refuses.
  std::int32_t worldNum = WORLDS_TO_LOAD - 1;
  // A folder left without a header is somebody's files all the same.
  while (worldNum >= 0 && (DoesWorldExist(worldNum) || LevelLoaderSaver::WorldFolderExists(worldNum))) --worldNum;
  return worldNum;
}

bool BlueprintHolder::CreateNewWorld(std::int32_t worldNum) {
  // A world a player makes is theirs: marked custom, the packaged levels never replace it. Only a
  // developer makes worlds that ship with the game.
  return CreateNewWorld(worldNum, !DeveloperMode::isDevMode);
}

bool BlueprintHolder::CreateNewWorld(std::int32_t worldNum, bool custom) {
  EnsureInitialised();
  if (DoesWorldExist(worldNum)) {
    engine::LogError("Cannot create world " + std::to_string(worldNum) + " as it already exists.");
    return false;
  }
  // Entered before saving, because SaveAllWorlds writes the whole list and the new world must be
  // in it. If that fails, both entries are taken out again; the world is still the last in the
  // list, so pop_back removes the right one.
  _levelCount[worldNum] = 0;
  _loadedWorlds.push_back(WorldInfo(worldNum, custom, false, false));
  if (!LevelLoaderSaver::SaveAllWorlds(_loadedWorlds)) {
    _loadedWorlds.pop_back();
    _levelCount.erase(worldNum);
    engine::LogError("World " + std::to_string(worldNum) + " was not created");
    return false;
  }
  return true;
}
