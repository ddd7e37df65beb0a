/*
 * Holds the level in play with its record and slice, and steps from level to level. NextLevel,
 * PreviousLevel and SetLevelSlice change level through SetLevel, which tells the save slot,
 * fetches the matching record and raises the event. InitCurrentLevel does not write to the slot,
 * since it takes up a level already stored.
 */
#include "play/CurrentLevel.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "level/BlueprintHolder.h"

namespace {
constexpr LevelInfo FIRST_LEVEL{1, 0};
}

struct CurrentLevel::State {
  LevelInfo levelInfo = FIRST_LEVEL;
  std::shared_ptr<LevelProgress> progress;
  LevelSlice levelSlice;
  // Records made without a progress store, so a level keeps its record when it comes back.
  std::unordered_map<LevelInfo, std::shared_ptr<LevelProgress>> ownRecords;
};

// Built on the first call, so it can be used during static initialisation as well.
CurrentLevel::State& CurrentLevel::Get() {
  static State state;
  return state;
}

namespace {
// At start-up, so that a play type written before anything else was used is cleared too (the
// engine's events are constant-initialised, so they exist by now).
const bool RESET_HOOKED = (engine::Engine::onReset.Subscribe([] { CurrentLevel::Reset(); }), true);
}  // namespace

namespace {

// A source may answer null; the level then gets its own record, made once and kept in `own` until
// Reset.
std::shared_ptr<LevelProgress> RecordOf(LevelInfo level, std::unordered_map<LevelInfo, std::shared_ptr<LevelProgress>>& own) {
  if (CurrentLevel::progressSource)
    if (std::shared_ptr<LevelProgress> p = CurrentLevel::progressSource(level)) return p;
  std::shared_ptr<LevelProgress>& p = own[level];
  if (!p) {
    p = std::make_shared<LevelProgress>();
    p->levelInfo = level;
  }
  return p;
}

}  // namespace

LevelInfo CurrentLevel::levelInfo() { return Get().levelInfo; }

std::shared_ptr<LevelProgress> CurrentLevel::progress() {
  State& s = Get();
  if (!s.progress) s.progress = RecordOf(s.levelInfo, s.ownRecords);
  return s.progress;
}

const LevelSlice& CurrentLevel::levelSlice() { return Get().levelSlice; }

// The reference is into a record that State shares ownership of until the level changes or Reset
// runs, so fetch it again rather than keep it.
LevelStats& CurrentLevel::currentStats() {
  std::shared_ptr<LevelProgress> p = progress();
  return playType == PlayType::challenge ? p->levelStatsChallenge : p->levelStats;
}

void CurrentLevel::SetLevel(LevelInfo level) {
  State& s = Get();
  s.levelInfo = level;
  if (storeCurrentLevel) storeCurrentLevel(level);
  // Fetched before the event, or listeners asking for progress() would get the previous level's
  // record.
  s.progress = RecordOf(level, s.ownRecords);
  if (DEBUG) engine::Log("Current level " + std::to_string(level.worldNum) + " - " + std::to_string(level.levelNum));
  OnChangeCurrentLevel.Raise();
}

void CurrentLevel::InitCurrentLevel(LevelInfo stored) {
  State& s = Get();
  s.levelInfo = stored;
  s.progress = RecordOf(stored, s.ownRecords);
  playType = PlayType::story;
  OnChangeCurrentLevel.Raise();
}

void CurrentLevel::SetLevelSlice(const LevelSlice& slice) {
  State& s = Get();
  s.levelSlice = slice;
  if (slice.IsWithinSlice(s.levelInfo)) return;
  if (slice.worlds.empty()) {
    engine::LogError("A level slice without worlds");
    return;
  }
  SetLevel(LevelInfo(slice.worlds[0], 0));
}

WorldInfo CurrentLevel::worldInfo() { return BlueprintHolder::GetWorldInfo(levelInfo().worldNum); }

// Writes `next` even when the answer is false. With 16 levels in world 5, {5, 14} leads to {5,
// 15}; from there 16 < 16 fails and {6, 0} is tried, which needs a slice whose last world is at
// least 6.
bool CurrentLevel::CheckNextLevel(LevelInfo& next) {
  LevelInfo level = levelInfo();
  next = LevelInfo(level.worldNum, level.levelNum + 1);
  if (next.levelNum < BlueprintHolder::LevelCountOf(level.worldNum)) return true;
  next = LevelInfo(level.worldNum + 1, 0);
  const LevelSlice& slice = levelSlice();
  // A world the registry does not hold has no level 0 to go to.
  return !slice.worlds.empty() && slice.worlds.back() >= next.worldNum && BlueprintHolder::LevelCountOf(next.worldNum) > 0;
}

bool CurrentLevel::CheckNextLevel() {
  LevelInfo next;
  return CheckNextLevel(next);
}

bool CurrentLevel::NextLevel() {
  LevelInfo next;
  if (!CheckNextLevel(next)) return false;
  SetLevel(next);
  return true;
}

bool CurrentLevel::PreviousLevel() {
  LevelInfo level = levelInfo();
  if (level.levelNum - 1 < 0) return false;
  SetLevel(LevelInfo(level.worldNum, level.levelNum - 1));
  return true;
}

// Later matches replace earlier ones, so the slice has to list its worlds in ascending order. For
// story worlds 1, 2 and 6, with 16 levels in world 2 and numLevelsInWorld at 10, the result is {2,
// 9}.
std::optional<LevelInfo> CurrentLevel::LastRegularStoryLevel(const LevelSlice& slice) {
  std::optional<LevelInfo> last;
  if (std::find(slice.worlds.begin(), slice.worlds.end(), CLOSING_WORLD) == slice.worlds.end()) return last;
  for (std::int32_t world : slice.worlds) {
    if (world >= CLOSING_WORLD) continue;
    std::int32_t count = std::min(BlueprintHolder::LevelCountOf(world), slice.numLevelsInWorld);
    // A world the player made may take a free number; it is not the story's.
    if (count <= 0 || !BlueprintHolder::GetWorldInfo(world).hasStory) continue;
    last = LevelInfo(world, count - 1);
  }
  return last;
}

// Raises no event and leaves progressSource and storeCurrentLevel connected.
void CurrentLevel::Reset() {
  State& s = Get();
  s.levelInfo = FIRST_LEVEL;
  s.progress.reset();
  s.levelSlice = LevelSlice{};
  s.ownRecords.clear();
  playType = PlayType::story;
}
