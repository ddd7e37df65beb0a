/*
 * Holds the active progress document in static state and keeps it in step with its stored copy,
 * which is either a settings key per slot or one file. The first use loads it, trying the active
 * location, then that location's backup, then the file with its own backup. Changes to records
 * mark the cached totals dirty and are followed by a save, which first turns the last good text
 * into the backup. A damaged document is set aside under another name; if that fails, its location
 * is locked against saving so the only copy survives.
 */
#include "play/ProgressLoaderSaver.h"

#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"
#include "level/BlueprintHolder.h"
#include "platform/FeaturesManager.h"
#include "platform/MyLocalizationManager.h"
#include "play/ProgressJson.h"

namespace fs = std::filesystem;
using engine::StoredSettings;

namespace {

// The "PROGRESS" text parameter reads the totals from here.
void ProvideProgressParameter() {
  // The total is worked out when the lambda is called, so installing it loads no progress.
  MyLocalizationManager::totalPercentage = [] {
    return ProgressLoaderSaver::GetTotalProgress().totalPercentage;
  };
}

// Set before any scene exists, so texts shown before the progress is first used still get it.
[[maybe_unused]] const bool PROGRESS_PARAMETER_SET = (ProvideProgressParameter(), true);

// A name next to `base` that nothing uses yet: base + ".corrupt", then ".corrupt-2", ...
std::optional<fs::path> FreeAsideName(const fs::path& base) {
  for (int n = 1; n <= 1000; ++n) {
    fs::path candidate = base;
    candidate += ProgressLoaderSaver::CORRUPT_SUFFIX;
    if (n > 1) candidate += "-" + std::to_string(n);
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as a taken name, where
    // exists would follow it and call the name free. If the check fails, the type is not not_found
    // and the name is passed over.
    if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) return candidate;
  }
  return std::nullopt;
}

// Moves a damaged file out of the way under a free ".corrupt" name; the name, or nullopt.
std::optional<fs::path> MoveAside(const fs::path& file, std::string* error) {
  std::optional<fs::path> aside = FreeAsideName(file);
  if (!aside) {
    *error = "no free name next to " + file.string();
    return std::nullopt;
  }
  std::error_code ec;
  fs::rename(file, *aside, ec);
  if (ec) {
    *error = "cannot rename " + file.string() + ": " + ec.message();
    return std::nullopt;
  }
  return aside;
}

// One warning per line of `lines`, each after `prefix`.
void LogEachLine(const std::string& prefix, const std::string& lines) {
  std::size_t begin = 0;
  // Empty text logs nothing, and a newline at the end adds no empty warning.
  while (begin < lines.size()) {
    std::size_t end = lines.find('\n', begin);
    if (end == std::string::npos) end = lines.size();
    engine::LogWarning(prefix + lines.substr(begin, end - begin));
    begin = end + 1;
  }
}

}  // namespace

// --- slots -------------------------------------------------------------------------------------

int ProgressLoaderSaver::currentSaveFile() {
  EnsureInitialised();
  return _currentSaveFile;
}

void ProgressLoaderSaver::SetSaveFile(int saveFile) {
  // The cast turns negative numbers into huge ones, so this one comparison refuses both -1 and
  // SAVE_FILE_COUNT.
  if (static_cast<unsigned>(saveFile) >= SAVE_FILE_COUNT) {
    engine::LogError("Unknown save file " + std::to_string(saveFile));
    return;
  }
  EnsureInitialised();
  // Has to run before _currentSaveFile changes, because the save goes to the slot that field
  // names. Any later, the old slot's progress would be written into the new slot.
  SaveProgress();
  StoredSettings::SetInt(SettingsKeys::SAVE_FILE, saveFile);
  _currentSaveFile = saveFile;
  LoadProgress();
  // Raised last, so listeners that ask for progress already get the new slot's document.
  OnChangeSaveFile.Raise();
}

void ProgressLoaderSaver::ClearSaveFile(int saveFile) {
  if (static_cast<unsigned>(saveFile) >= SAVE_FILE_COUNT) {
    engine::LogError("Unknown save file " + std::to_string(saveFile));
    return;
  }
  EnsureInitialised();
  StoredSettings::DeleteKey(SAVE_FILE_KEYS[saveFile]);
  // The player asked for the slot to go, so its backup must not bring it back.
  RemoveBackup(saveFile);
  // Were the old text still remembered, the next save to this slot would write it out as a backup
  // and the cleared progress could return.
  _storedText[saveFile].reset();
  _writeProtected[saveFile] = false;
  // Memory still holds the cleared progress of the active slot, and the next save would store it
  // again. With the slot empty, the load falls back to the progress file if there is one.
  if (saveFile == _currentSaveFile) LoadProgress();
  OnChangeSaveFile.Raise();
}

// --- records -----------------------------------------------------------------------------------

std::shared_ptr<LevelProgress> ProgressLoaderSaver::FindRecord(LevelInfo levelInfo) {
  // A linear search that steps over null entries; as a level has at most one record, the first
  // match is the only one.
  for (const auto& record : _progress.progresses)
    if (record && record->levelInfo == levelInfo) return record;
  return nullptr;
}

// Callers check with FindRecord first, which keeps levels unique, and do the saving themselves;
// this changes memory only.
std::shared_ptr<LevelProgress> ProgressLoaderSaver::AddRecord(LevelInfo levelInfo) {
  auto record = std::make_shared<LevelProgress>(levelInfo);
  _progress.progresses.push_back(record);
  _totalProgressDirtyFlag = true;
  return record;
}

LevelStats ProgressLoaderSaver::CompleteLevel(LevelInfo levelInfo, const LevelStats& newStats,
                                              bool isChallenge) {
  EnsureInitialised();
  std::shared_ptr<LevelProgress> record = FindRecord(levelInfo);
  if (!record) record = AddRecord(levelInfo);
  LevelStats merged = record->Complete(newStats, isChallenge);
  _totalProgressDirtyFlag = true;
  SaveProgress();
  // Listeners get the run itself, not the merged best, and hear of it after the record is updated
  // and the save attempted.
  OnCompleteLevel.Raise(levelInfo, newStats, isChallenge);
  return merged;
}

// Never gives null: an unknown level gets an empty record that is saved at once, so even a lookup
// can write. The pointer keeps its record alive, but after another document is loaded that record
// is no longer the one being saved.
std::shared_ptr<LevelProgress> ProgressLoaderSaver::GetLevelProgress(LevelInfo levelInfo) {
  EnsureInitialised();
  if (std::shared_ptr<LevelProgress> record = FindRecord(levelInfo)) return record;
  std::shared_ptr<LevelProgress> record = AddRecord(levelInfo);
  SaveProgress();
  return record;
}

void ProgressLoaderSaver::SetCurrentLevel(LevelInfo levelInfo) {
  EnsureInitialised();
  _progress.currentLevel = levelInfo;
  SaveProgress();
}

LevelInfo ProgressLoaderSaver::GetCurrentLevel() {
  EnsureInitialised();
  return _progress.currentLevel;
}

// Gives the lowest loaded level of the slice not completed in normal play or, when none is open,
// the highest completed one. If levels 1 and 3 of a world are done and 2 is not, the answer is 2.
LevelInfo ProgressLoaderSaver::GetCurrentLevelInSlice(const LevelSlice& slice) {
  EnsureInitialised();
  if (slice.worlds.empty()) {
    engine::LogWarning("The level slice has no worlds");
    return _progress.currentLevel;
  }
  // Starting bounds for the two searches, which rely on the slice listing its worlds in rising
  // order. If no loaded level lies in the slice, the result is number 0 of its first world.
  LevelInfo open(slice.worlds.back(), 99);
  LevelInfo done(slice.worlds.front(), 0);
  bool foundOpen = false;
  bool created = false;
  const std::vector<LevelInfo> levels = BlueprintHolder::loadedLevels();
  for (const LevelInfo& level : levels) {
    if (!slice.IsWithinSlice(level)) continue;
    std::shared_ptr<LevelProgress> record = FindRecord(level);
    // The empty records are saved once at the end rather than one save per level.
    if (!record) {
      record = AddRecord(level);
      created = true;
    }
    if (record->levelStats.isCompleted) {
      if (level.ToInt() > done.ToInt()) done = level;
    } else if (level.ToInt() < open.ToInt()) {
      open = level;
      foundOpen = true;
    }
  }
  if (created) SaveProgress();
  return foundOpen ? open : done;
}

// --- totals ------------------------------------------------------------------------------------

void ProgressLoaderSaver::ComputeTotals() {
  // Both results are rebuilt from nothing, so running this again never counts a level twice.
  _totalProgress = TotalProgress{};
  _worldProgresses.clear();
  for (const auto& record : _progress.progresses) {
    // A level not completed in normal play adds nothing, not even its challenge part.
    if (!record || !record->levelStats.isCompleted) continue;
    const LevelStats& normal = record->levelStats;
    const LevelStats& challenge = record->levelStatsChallenge;
    auto [it, isNew] = _worldProgresses.try_emplace(record->levelInfo.worldNum);
    WorldProgress& world = it->second;
    if (isNew) world.worldNum = record->levelInfo.worldNum;
    // Gems add up over both modes, while times and jumps below come from normal play alone. Three
    // normal gems and two challenge gems count as five; a challenge gem already injected into the
    // normal record therefore adds two.
    int gems = normal.CollectedGems() + challenge.CollectedGems();
    int superGems = (normal.superGem ? 1 : 0) + (challenge.superGem ? 1 : 0);
    world.levelsCompleted += 1;
    world.levelsInWorld += 1;
    world.totalTime += normal.time;
    world.totalRealtime += normal.realtime;
    world.totalJumps += normal.jumps;
    if (challenge.isCompleted) world.challengesCompleted += 1;
    world.gems += gems;
    world.superGems += superGems;

    _totalProgress.totalLevelsCompleted += 1;
    if (challenge.isCompleted) _totalProgress.totalChallengesCompleted += 1;
    _totalProgress.totalGemsCollected += gems;
    _totalProgress.totalSuperGemsCollected += superGems;
  }
  const TotalProgress& t = _totalProgress;
  // Each part is the share reached times its weight: completing half of PERCENT_LEVELS adds half
  // of WEIGHT_LEVELS. The casts keep the divisions from dropping fractions, and nothing here caps
  // the sum.
  _totalProgress.totalPercentage =
      static_cast<float>(t.totalLevelsCompleted) / PERCENT_LEVELS * WEIGHT_LEVELS +
      static_cast<float>(t.totalChallengesCompleted) / PERCENT_LEVELS * WEIGHT_CHALLENGES +
      static_cast<float>(t.totalGemsCollected) / PERCENT_GEMS * WEIGHT_GEMS +
      static_cast<float>(t.totalSuperGemsCollected) / PERCENT_SUPER_GEMS * WEIGHT_SUPER_GEMS;
  _totalProgressDirtyFlag = false;
}

TotalProgress ProgressLoaderSaver::GetTotalProgress() {
  EnsureInitialised();
  if (_totalProgressDirtyFlag) ComputeTotals();
  return _totalProgress;
}

WorldProgress ProgressLoaderSaver::GetWorldProgress(int world) {
  EnsureInitialised();
  if (_totalProgressDirtyFlag) ComputeTotals();
  auto it = _worldProgresses.find(world);
  if (it != _worldProgresses.end()) return it->second;
  // A world without a completed level has no entry, so it gets fresh values that still carry its
  // number.
  WorldProgress none;
  none.worldNum = world;
  return none;
}

// --- loading and saving ------------------------------------------------------------------------

bool ProgressLoaderSaver::UsesStoredSettings() {
  FeaturesManager* features = FeaturesManager::instance();
  // Stored settings are also the choice while there is no FeaturesManager.
  return features ? features->saveProgressToStoredSettings : true;
}

// A location is a slot number or FILE_LOCATION, and it indexes _storedText and _writeProtected
// alike. When settings are not used, all slots share the one file.
int ProgressLoaderSaver::ActiveLocation() {
  return UsesStoredSettings() ? _currentSaveFile : FILE_LOCATION;
}

std::string ProgressLoaderSaver::GetRootDirectory() { return engine::Paths::UserDataDir().string(); }

std::string ProgressLoaderSaver::GetProgressPath() { return GetRootDirectory() + PROGRESS_FILE; }

fs::path ProgressLoaderSaver::BackupPath(int location) {
  // Slot backups are named after their keys; none of the names clash on a case-blind disk.
  std::string name = location == FILE_LOCATION ? GetProgressPath()
                                               : GetRootDirectory() + "/" + SAVE_FILE_KEYS[location];
  return fs::path(name + BACKUP_SUFFIX);
}

std::string ProgressLoaderSaver::Describe(int location) {
  return location == FILE_LOCATION ? GetProgressPath()
                                   : std::string("stored setting ") + SAVE_FILE_KEYS[location];
}

void ProgressLoaderSaver::RemoveBackup(int location) {
  std::error_code ec;
  fs::remove(BackupPath(location), ec);
}

// Unlike KeepAside, this leaves the original in place, since the rest of it was readable. If no
// copy can be made the location is locked, because the next save would drop the refused records
// for good.
void ProgressLoaderSaver::CopyAside(int location, const std::string& text) {
  std::string base = location == FILE_LOCATION ? GetProgressPath()
                                               : GetRootDirectory() + "/" + SAVE_FILE_KEYS[location];
  std::string error = "no free name for the copy";
  std::optional<fs::path> aside = FreeAsideName(base);
  if (aside && engine::WriteFileAtomically(*aside, text, &error)) {
    engine::LogWarning("Progress with records left out kept aside as: " + aside->string());
    return;
  }
  _writeProtected[location] = true;
  engine::LogError("Progress with records left out could not be kept aside, so it will not be "
                   "overwritten: " + error);
}

// A damaged file is renamed, while a damaged setting is written to a file and its key then
// deleted. badText matters only for a setting, which is why an unreadable file can be passed with
// empty text.
void ProgressLoaderSaver::KeepAside(int location, const std::string& badText) {
  std::string error;
  std::optional<fs::path> aside;
  if (location == FILE_LOCATION) {
    aside = MoveAside(GetProgressPath(), &error);
  } else {
    // The damaged text goes to a file of its own before the key is let go.
    aside = FreeAsideName(GetRootDirectory() + "/" + SAVE_FILE_KEYS[location]);
    if (!aside) error = "no free name for the copy";
    else if (!engine::WriteFileAtomically(*aside, badText, &error)) aside.reset();
    if (aside) StoredSettings::DeleteKey(SAVE_FILE_KEYS[location]);
  }
  if (aside) {
    engine::LogWarning("Damaged progress kept aside as: " + aside->string());
    return;
  }
  // SaveProgress now refuses this location until a later load reads a good document there or, for
  // a slot, until it is cleared.
  _writeProtected[location] = true;
  engine::LogError("Damaged progress could not be kept aside, so it will not be overwritten: " +
                   error);
}

std::optional<ProgressInfo> ProgressLoaderSaver::LoadBackup(int location) {
  fs::path path = BackupPath(location);
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  // Filled by whichever step fails, reading or parsing, so the one error message below serves
  // both.
  std::string why;
  std::optional<std::string> text = engine::ReadWholeFile(path, &why);
  if (text) {
    std::string warnings;
    if (std::optional<ProgressInfo> doc = ProgressJson::Read(*text, &why, &warnings)) {
      LogEachLine("Progress backup " + path.string() + ": ", warnings);
      engine::LogWarning("Progress restored from backup: " + path.string());
      return doc;
    }
  }
  engine::LogError("Progress backup is damaged: " + path.string() + ": " + why);
  std::string error;
  if (std::optional<fs::path> aside = MoveAside(path, &error))
    engine::LogWarning("Damaged progress kept aside as: " + aside->string());
  else
    engine::LogError("Damaged progress could not be kept aside: " + error);
  return std::nullopt;
}

// Gives the location's own document or else its backup, with fromBackup telling the caller which.
// It can also rename files, delete a key or lock the location on the way.
std::optional<ProgressInfo> ProgressLoaderSaver::LoadLocation(int location, bool& fromBackup) {
  fromBackup = false;
  std::optional<std::string> text;
  std::string why;
  if (location == FILE_LOCATION) {
    fs::path path = GetProgressPath();
    std::error_code ec;
    if (fs::exists(path, ec)) {
      text = engine::ReadWholeFile(path, &why);
      if (!text) {
        // Unreadable is not the same as absent: keep whatever is there.
        engine::LogError("Progress in " + Describe(location) + " could not be read: " + why);
        KeepAside(location, "");
      }
    }
  } else {
    std::string stored = StoredSettings::GetString(SAVE_FILE_KEYS[location]);
    if (!stored.empty()) text = std::move(stored);
    else if (DEBUG) engine::Log("No progress stored under: " + std::string(SAVE_FILE_KEYS[location]));
  }

  // An empty file skips the parser and goes straight to the backup, without being set aside.
  if (text && !text->empty()) {
    std::string warnings;
    std::size_t leftOut = 0;
    if (std::optional<ProgressInfo> doc = ProgressJson::Read(*text, &why, &warnings, &leftOut)) {
      LogEachLine("Progress in " + Describe(location) + ": ", warnings);
      // Remembered as the last good text, which the next save turns into the backup if the
      // progress has changed.
      _storedText[location] = *text;
      // Lifted before CopyAside runs, because that call may have to set the lock again.
      _writeProtected[location] = false;
      // The next save leaves the bad records out for good, so the document as it was is kept.
      if (leftOut > 0) CopyAside(location, *text);
      return doc;
    }
    engine::LogError("Progress in " + Describe(location) + " is damaged: " + why);
    KeepAside(location, *text);
  }
  // The document is damaged or gone while its backup is still there (a clear or a reset
  // removes both): the backup is the best that remains.
  _storedText[location].reset();
  // _storedText is empty at this point, so the save that repairs the location leaves the backup
  // file as it is.
  std::optional<ProgressInfo> doc = LoadBackup(location);
  fromBackup = doc.has_value();
  return doc;
}

// Replaces the document in memory and tells whether one was found. With none, a fresh document at
// level 1 - 0 takes its place.
bool ProgressLoaderSaver::LoadProgress() {
  // A first use that starts here loads once, not twice.
  if (!_initialised) InitialiseState();
  _totalProgressDirtyFlag = true;
  const int active = ActiveLocation();
  bool repair = false;
  std::optional<ProgressInfo> loaded;
  if (active != FILE_LOCATION) loaded = LoadLocation(active, repair);
  if (!loaded) {
    bool fileFromBackup = false;
    loaded = LoadLocation(FILE_LOCATION, fileFromBackup);
    // Only a backup of the active location calls for a repair. When a slot is filled from the file
    // instead, the file's own use of a backup does not by itself cause a save.
    if (active == FILE_LOCATION) repair = fileFromBackup;
    if (!loaded && DEBUG) engine::LogWarning("Failed to load progress from: " + GetProgressPath());
  }
  _progress = loaded ? std::move(*loaded) : ProgressInfo{};
  _totalProgressDirtyFlag = true;

  if (DEBUG) {
    for (const auto& record : _progress.progresses)
      engine::Log("Loaded " + std::to_string(record->levelInfo.worldNum) + " - " +
                  std::to_string(record->levelInfo.levelNum) +
                  "\nJumps: " + std::to_string(record->levelStats.jumps));
  }

  // Older versions kept challenge gems apart; they are merged into the normal records once.
  if (StoredSettings::GetInt(SettingsKeys::NEW_CHALLENGE_HEARTS,
                             SettingsKeys::NEW_CHALLENGE_HEARTS_DEFAULT) == 0) {
    if (DEBUG) engine::Log("updating old challenge hearts!");
    // No null check is needed: the reader creates every record it lists, and a fresh document has
    // none.
    for (const auto& record : _progress.progresses) record->InjectChallengeHearts();
    SaveProgress();
    // Set after the merge, so a stop in between only means merging again, which changes nothing
    // because gem flags are only ever switched on.
    StoredSettings::SetInt(SettingsKeys::NEW_CHALLENGE_HEARTS, 1);
  } else if (repair) {
    // What came back from the backup goes where the damaged or lost document was.
    SaveProgress();
  }
  return loaded.has_value();
}

bool ProgressLoaderSaver::SaveProgress() {
  EnsureInitialised();
  const int location = ActiveLocation();
  if (_writeProtected[location]) {
    engine::LogError("Progress was not saved: the damaged copy in " + Describe(location) +
                     " could not be kept aside");
    return false;
  }
  std::string text = ProgressJson::Write(_progress);
  std::optional<std::string>& stored = _storedText[location];
  // The backup receives the previous text, not the new one. After A is stored, saving B puts A in
  // the backup; saving B again leaves A there, where an unconditional write would make both copies
  // B.
  if (stored && *stored != text) {
    std::string error;
    // A failed backup is logged but does not hold up the save itself.
    if (!engine::WriteFileAtomically(BackupPath(location), *stored, &error))
      engine::LogError("Progress backup could not be written: " + error);
  }

  bool saved;
  if (location == FILE_LOCATION) {
    std::string error;
    saved = engine::WriteFileAtomically(GetProgressPath(), text, &error);
    if (!saved) engine::LogError("Progress could not be saved to: " + GetProgressPath() + ": " + error);
  } else {
    StoredSettings::SetString(SAVE_FILE_KEYS[location], text);
    saved = StoredSettings::Save();
    if (!saved) engine::LogError("Progress could not be saved to: " + Describe(location));
  }
  // Only text that was really stored may become the next backup, so after a failed save the older
  // text stays remembered.
  if (saved) stored = std::move(text);
  return saved;
}

// --- developer operations ----------------------------------------------------------------------

void ProgressLoaderSaver::ResetProgress() {
  EnsureInitialised();
  _progress = ProgressInfo{};
  _totalProgressDirtyFlag = true;
  // Comes before the backups are removed, because this save may itself write the old progress to
  // one. When the file is the active location, this is also the step that puts fresh progress in
  // it.
  SaveProgress();
  StoredSettings::DeleteAll();
  // A reset is meant: no backup may bring the old progress back.
  for (int location = 0; location < LOCATION_COUNT; ++location) RemoveBackup(location);
  // Covers the slots only: the file is not deleted here, so its remembered text and its lock stay
  // as they are.
  for (int slot = 0; slot < SAVE_FILE_COUNT; ++slot) {
    _storedText[slot].reset();
    _writeProtected[slot] = false;
  }
  // Whoever holds records of the old document must fetch them again.
  OnChangeSaveFile.Raise();
}

void ProgressLoaderSaver::UnlockAll() {
  EnsureInitialised();
  // Merged like any other run, so better results survive: a stored time of 8 stays, while 25
  // becomes 10.
  LevelStats run;
  run.isCompleted = true;
  run.time = 10;
  run.realtime = 10;
  run.jumps = 10;
  run.gems = {true, true, true};
  run.superGem = true;
  const std::vector<LevelInfo> levels = BlueprintHolder::loadedLevels();
  for (const LevelInfo& level : levels) {
    // Each call saves and raises OnCompleteLevel, so 50 levels mean 100 saves and 100 events.
    CompleteLevel(level, run, false);
    CompleteLevel(level, run, true);
  }
}

// --- life cycle --------------------------------------------------------------------------------

const ProgressInfo& ProgressLoaderSaver::progress() {
  EnsureInitialised();
  return _progress;
}

// InitialiseState sets the flag before the load begins. LoadProgress may call SaveProgress, which
// comes back here and would otherwise start a second load without end.
void ProgressLoaderSaver::EnsureInitialised() {
  if (_initialised) return;
  InitialiseState();
  LoadProgress();
}

void ProgressLoaderSaver::InitialiseState() {
  _initialised = true;
  _totalProgressDirtyFlag = true;
  _worldProgresses.clear();
  int slot = StoredSettings::GetInt(SettingsKeys::SAVE_FILE, SettingsKeys::SAVE_FILE_DEFAULT);
  // The slot is used as an array index, so a stored -1 or a number too large falls back to 0. The
  // setting itself is not rewritten here.
  if (static_cast<unsigned>(slot) >= SAVE_FILE_COUNT) {
    engine::LogWarning("Unknown save file " + std::to_string(slot) + " stored; using save file 0");
    slot = 0;
  }
  _currentSaveFile = slot;
  // Installs the provider only if none is set, so one put there by other code stays.
  if (!MyLocalizationManager::totalPercentage) ProvideProgressParameter();
}

// Forgets the state in memory only: nothing is saved, no stored data is touched and no event is
// raised. The next use loads everything again.
void ProgressLoaderSaver::Reset() {
  _initialised = false;
  _totalProgressDirtyFlag = true;
  _totalProgress = TotalProgress{};
  _currentSaveFile = 0;
  _progress = ProgressInfo{};
  _worldProgresses.clear();
  for (auto& text : _storedText) text.reset();
  _writeProtected = {};
}
