#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "level/LevelInfo.h"
#include "level/WorldInfo.h"
#include "platform/LevelSlice.h"
#include "play/LevelProgress.h"
#include "play/PlayType.h"

// The level being played, how it is played, its stored progress record and the slice of worlds
// that play walks through. Static for the whole run; menus and the level flow write it, the level
// scene and its elements read it. Cleared on Engine::onReset (tests start from a fresh run).
class CurrentLevel {
 public:
  static inline bool DEBUG = false;

  // Where the level's stored record comes from (the progress store plugs in here); unset, every
  // level gets a fresh record of its own, kept for the run.
  static inline std::function<std::shared_ptr<LevelProgress>(LevelInfo)> progressSource;
  // Where the save slot keeps its current level (the progress store plugs in here too).
  static inline std::function<void(LevelInfo)> storeCurrentLevel;

  // After every change of the current level.
  static inline engine::Event<> OnChangeCurrentLevel;

  // Written directly by menus and the level flow.
  static inline PlayType playType = PlayType::story;

  static LevelInfo levelInfo();
  // The live record of the current level (never null).
  static std::shared_ptr<LevelProgress> progress();
  static const LevelSlice& levelSlice();
  // The challenge record in challenge play, else the normal one.
  static LevelStats& currentStats();

  static void SetLevel(LevelInfo level);
  // Takes up a save slot: its stored level with its record, in story play; the slice stays.
  static void InitCurrentLevel(LevelInfo stored);
  // Keeps the current level when the slice holds it; otherwise moves to level 0 of the slice's
  // first world.
  static void SetLevelSlice(const LevelSlice& slice);

  // The registry's header of the current world.
  static WorldInfo worldInfo();

  // The level after the current one: the next of the world, else level 0 of the next world while
  // the slice's last world allows it (the registry tells whether a world has more levels).
  static bool CheckNextLevel(LevelInfo& next);
  static bool CheckNextLevel();
  static bool NextLevel();
  // Never crosses into another world.
  static bool PreviousLevel();

  // The story closes in its own world: its level 0 is the finale (whose win shows the end scene)
  // and level 1 the epilogue (whose win goes back to the menu).
  static constexpr std::int32_t CLOSING_WORLD = 6;
  static constexpr LevelInfo FINALE_LEVEL{CLOSING_WORLD, 0};
  static constexpr LevelInfo EPILOGUE_LEVEL{CLOSING_WORLD, 1};
  // The story's last regular level, after which the finale comes: the last level of the highest
  // story world before the closing world that both the slice and the registry hold. None when
  // the slice does not go on to the closing world or has no such world.
  static std::optional<LevelInfo> LastRegularStoryLevel(const LevelSlice& slice);

  // The fresh state of a run: world 1, level 0, story play, no slice.
  static void Reset();

 private:
  struct State;
  static State& Get();
};
