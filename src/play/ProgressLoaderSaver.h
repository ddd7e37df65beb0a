#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "level/LevelInfo.h"
#include "platform/LevelSlice.h"
#include "play/LevelProgress.h"
#include "play/LevelStats.h"
#include "play/ProgressInfo.h"
#include "play/SettingsKeys.h"
#include "play/TotalProgress.h"
#include "play/WorldProgress.h"

// The player's progress: per level the best normal and challenge results, and the level the
// player is on, in one of three save slots. Stored as compact JSON either in the stored settings
// (one key per slot; FeaturesManager::saveProgressToStoredSettings, on when there is no
// FeaturesManager) or in one file in the user data directory shared by all slots.
//
// Progress is the player's most precious data, so every save is atomic and first keeps the
// document it replaces as a backup file next to it; a stored document that cannot be read is
// never replaced silently: it is kept aside under a ".corrupt" name, the backup is tried, and the
// player starts fresh only when nothing good remains. A document that is read with some records
// left out (a value of the wrong type) keeps every good record and is also copied aside first.
// All of it is logged.
//
// Initialises itself on first use (reads the active slot and loads it). Main thread only.
class ProgressLoaderSaver {
 public:
  // The active slot's document was replaced (slot chosen, cleared or reset).
  static inline engine::Event<> OnChangeSaveFile;
  static constexpr std::array<const char*, 3> SAVE_FILE_KEYS = SettingsKeys::PROGRESS;
  static inline bool DEBUG = false;
  // A run was stored: the level, the run's own stats (not the merged best), isChallenge.
  static inline engine::Event<LevelInfo, LevelStats, bool> OnCompleteLevel;

  static constexpr int SAVE_FILE_COUNT = 3;
  static constexpr const char* PROGRESS_FILE = "/progress.json";
  static constexpr const char* BACKUP_SUFFIX = ".backup";
  static constexpr const char* CORRUPT_SUFFIX = ".corrupt";

  // What a perfect game holds, for the completion percentage: 80 story levels, their 3 gems in
  // both records, their super gem in both records; the weights add up to 1.1.
  static constexpr float PERCENT_LEVELS = 80;
  static constexpr float PERCENT_GEMS = 480;
  static constexpr float PERCENT_SUPER_GEMS = 160;
  static constexpr float WEIGHT_LEVELS = 0.6f;
  static constexpr float WEIGHT_CHALLENGES = 0.2f;
  static constexpr float WEIGHT_GEMS = 0.2f;
  static constexpr float WEIGHT_SUPER_GEMS = 0.1f;

  // The active slot, 0 to 2.
  static int currentSaveFile();
  // Saves the current slot, makes `saveFile` the active one and loads it. Anything but 0, 1 or
  // 2 is logged and changes nothing.
  static void SetSaveFile(int saveFile);
  // Deletes the slot's stored document (and its backup); reloads when it is the active slot.
  // The progress file is not touched.
  static void ClearSaveFile(int saveFile);

  // Merges a finished run into the level's record, saves, raises OnCompleteLevel; gives the
  // merged record.
  static LevelStats CompleteLevel(LevelInfo levelInfo, const LevelStats& newStats, bool isChallenge);
  // The live record of the level (callers keep it and read it later); a fresh one is created,
  // appended and saved when there is none.
  static std::shared_ptr<LevelProgress> GetLevelProgress(LevelInfo levelInfo);
  static WorldProgress GetWorldProgress(int world);
  static TotalProgress GetTotalProgress();

  static void SetCurrentLevel(LevelInfo levelInfo);
  static LevelInfo GetCurrentLevel();
  // Where level selection opens: the lowest level of the slice not yet completed, else the
  // highest completed one.
  static LevelInfo GetCurrentLevelInSlice(const LevelSlice& slice);

  // Loads the active slot through the chosen backend; true when a stored document was read
  // (false: the player starts with a fresh document).
  static bool LoadProgress();
  // Writes the whole document; false (logged) when it could not be stored.
  static bool SaveProgress();

  // Developer buttons. ResetProgress also deletes every stored setting of the installation.
  static void ResetProgress();
  static void UnlockAll();

  static std::string GetProgressPath();
  static std::string GetRootDirectory();

  // The active document, read only.
  static const ProgressInfo& progress();
  // True when documents go to the stored settings, false for the progress file.
  static bool UsesStoredSettings();
  // Where a slot's document (0 to 2) or the progress file (SAVE_FILE_COUNT) keeps its backup.
  static std::filesystem::path BackupPath(int location);

  // Forgets everything held in memory; the next use initialises again (tests).
  static void Reset();

 private:
  static constexpr int FILE_LOCATION = SAVE_FILE_COUNT;
  static constexpr int LOCATION_COUNT = SAVE_FILE_COUNT + 1;

  static void EnsureInitialised();
  static void InitialiseState();
  static int ActiveLocation();
  static std::string Describe(int location);
  static std::optional<ProgressInfo> LoadLocation(int location, bool& fromBackup);
  static std::optional<ProgressInfo> LoadBackup(int location);
  static void KeepAside(int location, const std::string& badText);
  static void CopyAside(int location, const std::string& text);
  static std::shared_ptr<LevelProgress> FindRecord(LevelInfo levelInfo);
  static std::shared_ptr<LevelProgress> AddRecord(LevelInfo levelInfo);
  static void RemoveBackup(int location);
  static void ComputeTotals();

  static inline bool _initialised = false;
  static inline bool _totalProgressDirtyFlag = true;
  static inline TotalProgress _totalProgress;
  static inline int _currentSaveFile = 0;
  static inline ProgressInfo _progress;
  static inline std::map<int, WorldProgress> _worldProgresses;
  // The document known to be stored at each location (what was read from it or last written to
  // it): the one a save keeps as the backup.
  static inline std::array<std::optional<std::string>, LOCATION_COUNT> _storedText;
  // A damaged document that could not be kept aside: it must not be overwritten either.
  static inline std::array<bool, LOCATION_COUNT> _writeProtected{};
};
