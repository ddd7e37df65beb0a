#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "platform/LevelSlice.h"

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

  // The values this game ships with (the main scene puts them on its object).
  void ApplyShippedSwitches();

 private:
  static inline engine::Ref<FeaturesManager> _instance;
};
