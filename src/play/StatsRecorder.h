#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "play/LevelStats.h"

// Measures one life of the bubble in the level scene (spawn to goal: game time, unscaled time,
// shots, gems) and hands the run to the progress store at the goal. Every spawn starts a new
// measurement, so a result always comes from one unbroken life. One per level scene.
class StatsRecorder : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;
  // The stored best of the current level and play mode as it was at the spawn (before this run),
  // and the run itself. Both outlive the level scene, for the completion screen.
  static inline LevelStats previousStats;
  static inline LevelStats currentStats;

  void OnEnable() override;
  void OnDisable() override;

  void HandleSpawn();
  void HandleJump();
  void HandlePickupGem(int id);
  // The goal was touched: stops the clocks and stores the run.
  void CompleteLevel();

  // Back to fresh records (tests).
  static void ResetStats();

 private:
  float _spawnTime = 0;
  float _spawnRealTime = 0;
  engine::Subscription _onSpawn;
  engine::Subscription _onStartShot;
  engine::Subscription _onPickup;
  engine::Subscription _onPreWinLevel;
};
