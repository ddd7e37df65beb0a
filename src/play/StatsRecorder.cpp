/*
 * Turns bubble, gem and goal events into one LevelStats per life. A spawn clears the run and notes
 * both clocks, shots and gem pickups add to it, and the goal event works out the durations and
 * passes the run to ProgressLoaderSaver. Both stats records are static, so they keep their values
 * after this object is gone.
 */
#include "play/StatsRecorder.h"

#include <charconv>
#include <string>

#include "bubble/Bubble.h"
#include "elements/Gem.h"
#include "elements/WinZone.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "play/TimerManager.h"

namespace {

std::string GemsText(const LevelStats& stats) {
  std::string text = "[";
  for (std::size_t i = 0; i < stats.gems.size(); ++i) {
    if (i) text += ", ";
    text += stats.gems[i] ? "True" : "False";
  }
  return text + "]";
}

std::string Seconds(float value) {
  char text[32];
  // Writes no terminating null, so the end of the string has to come from result.ptr.
  std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void LogStats(const char* title, const LevelStats& stats) {
  engine::Log(std::string(title) + "\nTime " + Seconds(stats.time) + "\nRealtime " +
              Seconds(stats.realtime) + "\nJumps " + std::to_string(stats.jumps) + "\nGems " +
              GemsText(stats));
}

}  // namespace

void StatsRecorder::OnEnable() {
  _onSpawn = engine::Subscription(Bubble::OnSpawn, [this] { HandleSpawn(); });
  _onStartShot = engine::Subscription(Bubble::OnStartShot, [this](engine::Vector2) { HandleJump(); });
  _onPickup = engine::Subscription(Gem::OnPickup, [this](int id) { HandlePickupGem(id); });
  _onPreWinLevel = engine::Subscription(WinZone::OnPreWinLevel, [this] { CompleteLevel(); });
}

void StatsRecorder::OnDisable() {
  _onSpawn.Reset();
  _onStartShot.Reset();
  _onPickup.Reset();
  _onPreWinLevel.Reset();
}

void StatsRecorder::HandleSpawn() {
  currentStats = LevelStats{};
  // Can be set this early because the run is stored from CompleteLevel; a life that ends before
  // the goal is wiped by the next spawn.
  currentStats.isCompleted = true;
  currentStats.jumps = 0;
  _spawnTime = engine::Time::time;
  _spawnRealTime = engine::Time::unscaledTime;
  std::shared_ptr<LevelProgress> record = ProgressLoaderSaver::GetLevelProgress(CurrentLevel::levelInfo());
  // Taken as a copy, since the record is live and the merge at the goal may change it.
  previousStats = CurrentLevel::playType == PlayType::challenge ? record->levelStatsChallenge
                                                                : record->levelStats;
  TimerManager::StartLevelTimer();
  TimerManager::UnpauseGlobalTimer();
}

void StatsRecorder::HandleJump() { currentStats.jumps += 1; }

void StatsRecorder::HandlePickupGem(int id) {
  // Levels number their gems 0 to 2; anything else would be a broken level, not a gem.
  if (id < 0 || id >= LevelStats::GEM_COUNT) {
    engine::LogWarning("Gem id out of range: " + std::to_string(id), this);
    return;
  }
  currentStats.gems[static_cast<std::size_t>(id)] = true;
}

void StatsRecorder::CompleteLevel() {
  TimerManager::PauseGlobalTimer();
  TimerManager::StopLevelTimer();
  // Relies on the start values from HandleSpawn: a spawn at 12.5 and a goal at 20 give 7.5.
  currentStats.time = engine::Time::time - _spawnTime;
  currentStats.realtime = engine::Time::unscaledTime - _spawnRealTime;
  // All three gems must come from this life, as each spawn clears them: true, true, false gives no
  // super gem.
  currentStats.superGem = currentStats.gems[0] && currentStats.gems[1] && currentStats.gems[2];
  if (DEBUG) LogStats("Recorded Stats", currentStats);
  LevelStats merged = ProgressLoaderSaver::CompleteLevel(
      CurrentLevel::levelInfo(), currentStats, CurrentLevel::playType == PlayType::challenge);
  if (DEBUG) LogStats("Updated Stats", merged);
}

void StatsRecorder::ResetStats() {
  previousStats = LevelStats{};
  currentStats = LevelStats{};
}
