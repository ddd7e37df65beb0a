#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "level/LevelInfo.h"

// Reports level starts, completions (with the deaths on the way) and menu screens to the
// analytics service.
// The level flow calls the handlers: HandleStartNewLevel on InSceneLevel.OnStartNewLevel,
// HandleDie on Bubble.OnDie, HandleCompleteLevel on ProgressLoaderSaver.OnCompleteLevel.
class AnalyticsManager : public engine::Behaviour {
 public:
  static inline AnalyticsManager* instance = nullptr;
  static inline bool DEBUG = false;

  void Awake() override;
  void OnDestroy() override;

  void ScreenEvent(const std::string& screenName);
  // playType: 0 story, 1 replay, 2 challenge.
  void HandleStartNewLevel(LevelInfo level, int playType);
  void HandleDie();
  void HandleCompleteLevel(LevelInfo level, float time, float realTime, int jumps, int playType);

  int deaths() const { return _deaths; }
  static std::string PlayTypeName(int playType);

 private:
  int _deaths = 0;
};
