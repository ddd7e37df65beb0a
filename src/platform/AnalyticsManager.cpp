/*
 * Turns calls from the level flow into analytics events and keeps the death count that links them.
 * HandleStartNewLevel sets the count to zero, HandleDie adds to it and HandleCompleteLevel sends
 * it, so a start has to come before the deaths that belong to it.
 */
#include "platform/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "platform/AnalyticsService.h"

void AnalyticsManager::Awake() {
  instance = this;
  // The service gets the flag only here; a later change of DEBUG affects just the log line in
  // HandleStartNewLevel.
  AnalyticsService::SetDebug(DEBUG);
}

void AnalyticsManager::OnDestroy() {
  // A newer instance may have taken the place already and must stay.
  if (instance == this) instance = nullptr;
}

std::string AnalyticsManager::PlayTypeName(int playType) {
  switch (playType) {
    case 0: return "story";
    case 1: return "replay";
    case 2: return "challenge";
    // An unlisted type is still reported, as its number: 7 becomes "7".
    default: return std::to_string(playType);
  }
}

void AnalyticsManager::ScreenEvent(const std::string& screenName) { AnalyticsService::ScreenVisit(screenName); }

void AnalyticsManager::HandleStartNewLevel(LevelInfo level, int playType) {
  _deaths = 0;
  AnalyticsService::LevelStart(level.ToInt(), {{"mode", PlayTypeName(playType)}});
  if (DEBUG) engine::Log("Analytics level start " + level.ToString());
}

void AnalyticsManager::HandleDie() { _deaths += 1; }

void AnalyticsManager::HandleCompleteLevel(LevelInfo level, float time, float realTime, int jumps, int playType) {
  // The count is not cleared here, so deaths() still gives the total until the next start.
  AnalyticsService::LevelComplete(level.ToInt(), {{"mode", PlayTypeName(playType)},
                                                  {"deaths", _deaths},
                                                  {"time", time},
                                                  {"realTime", realTime},
                                                  {"jumps", jumps}});
}
