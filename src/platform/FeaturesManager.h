#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "platform/LevelSlice.h"

#include <string>
#include <utility>
#include <vector>

// The build's feature switches, set on an object of the persistent main scene. Readers look the
// values up through instance() each time they need them.
class FeaturesManager : public engine::Behaviour {
 public:
  // True: levels are read straight from the packaged resources. False: the packaged levels are
  // copied to the user data directory when they are newer, and read from there.
  // Static because the level registry is read before any scene object exists.
  static inline bool disableCopyLevelsToLocalStorage = true;

  LevelSlice mainLevelSlice;
  LevelSlice valentinesLevelSlice;
  bool enableChallengeMode = false;
  bool allowControllerInput = false;
  bool saveProgressToStoredSettings = true;
  bool showExtraSplashScreens = false;
  bool showSonyLevel = false;
  bool enableValentinesLevels = false;

  // The cached object, else the first one found in the loaded scenes (then cached), else none.
  static FeaturesManager* instance();

  // The values this game ships with (the main scene puts them on its object), then the
  // overrides of the run.
  void ApplyShippedSwitches();

  // Overrides of on/off switches for the run (`--feature NAME=VALUE`), applied over the shipped
  // values; replaces earlier overrides. Gives the first unknown name, or "" when all are known.
  static std::string SetOverrides(const std::vector<std::pair<std::string, bool>>& overrides);
  static bool IsSwitchName(const std::string& name);

  // Whether the shipped build with these overrides keeps the level out of play: a Valentine's
  // level while that switch is off. For tools that play every level in order.
  static bool IsSwitchedOff(LevelInfo level, const std::vector<std::pair<std::string, bool>>& overrides);

 private:
  static inline engine::Ref<FeaturesManager> _instance;
  static inline std::vector<std::pair<std::string, bool>> _overrides;
};
