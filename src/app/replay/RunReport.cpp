/*
 * Gathers what happens in a run from game signals and writes it out as JSON. Each level start adds
 * an entry, and deaths, shots and the win go to the last entry as long as its result is empty. A
 * win, a new level start or Finish() sets that result and so closes the entry. Sounds and errors
 * are collected by the audio recorder and log capture and read only when asked for.
 */
#include "app/replay/RunReport.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "app/replay/ReplayFile.h"
#include "bubble/Bubble.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StoredSettings.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/SceneBehaviour.h"

RunReport::RunReport() {
  _subscriptions.emplace_back(InSceneLevel::OnStartNewLevel, [this] { StartLevel(); });
  // Open() gives null once the level has a result, so deaths and shots after the win are not
  // counted.
  _subscriptions.emplace_back(Bubble::OnDie, [this] {
    if (Level* l = Open()) ++l->deaths;
  });
  _subscriptions.emplace_back(Bubble::OnStartShot, [this](engine::Vector2) {
    if (Level* l = Open()) ++l->shots;
  });
  _subscriptions.emplace_back(SceneBehaviour::OnSceneShown, [this](const SceneSO* scene) {
    if (!scene) return;
    // Looked up at each scene, so frameClock can be set after construction.
    std::int64_t frame = frameClock ? frameClock() : engine::Time::frameCount - 1;
    _scenes.push_back({scene->buildName, frame});
  });
  _subscriptions.emplace_back(ProgressLoaderSaver::OnCompleteLevel, [this](LevelInfo level, LevelStats stats, bool) {
    Complete(level, stats.time, stats.realtime, stats.CollectedGems());
  });
}

RunReport::Level* RunReport::Open() {
  // Only the last level can be open. The pointer is good until StartLevel() adds another, which
  // may move the entries.
  if (_levels.empty() || !_levels.back().result.empty()) return nullptr;
  return &_levels.back();
}

void RunReport::StartLevel() {
  // Has to run before the new entry is added, since Open() looks only at the last one. It does
  // nothing after a win.
  Finish("quit");  // left without a win
  Level l;
  l.level = CurrentLevel::levelInfo();
  l.playType = CurrentLevel::playType;
  _levels.push_back(l);
  _startTime = engine::Time::timeAsDouble;
  _startRealtime = engine::Time::unscaledTimeAsDouble;
}

void RunReport::Complete(LevelInfo level, float time, float realtime, int gems) {
  Level* l = Open();
  // A second win, or one for a level other than the open one, changes nothing.
  if (!l || !(l->level == level)) return;
  l->result = "win";
  l->time = time;
  l->realtime = realtime;
  l->gems = gems;
}

// Does nothing when no level is open, so a repeated call is harmless. openResult must not be
// empty, or the level would still count as open.
void RunReport::Finish(const std::string& openResult) {
  Level* l = Open();
  if (!l) return;
  l->result = openResult;
  // Subtracted as doubles and narrowed afterwards, so a short level late in a long run keeps its
  // precision.
  l->time = static_cast<float>(engine::Time::timeAsDouble - _startTime);
  l->realtime = static_cast<float>(engine::Time::unscaledTimeAsDouble - _startRealtime);
}

const std::map<std::string, int>& RunReport::Sounds() const { return _audio.eventCounts(); }

std::vector<std::string> RunReport::Errors() const {
  std::vector<std::string> lines;
  for (const engine::LogEntry& e : _log.entries())
    if (e.level == engine::LogLevel::error)
      lines.push_back(e.context.empty() ? e.message : e.message + " [" + e.context + "]");
  return lines;
}

std::string RunReport::ToJson() const {
  using ordered = nlohmann::ordered_json;
  ordered levels = ordered::array();
  // A level still open is written as "quit" with times of 0, because only Finish() or a win fills
  // them in. Call Finish() first to get its real times.
  for (const Level& l : _levels)
    levels.push_back({{"level", LevelName(l.level)},
                      {"playType", PlayTypes::Name(l.playType)},
                      {"result", l.result.empty() ? "quit" : l.result},
                      {"deaths", l.deaths},
                      {"shots", l.shots},
                      {"time", JsonFloat(l.time)},
                      {"realtime", JsonFloat(l.realtime)},
                      {"gems", l.gems}});
  ordered sounds = ordered::object();
  for (auto& [name, count] : Sounds()) sounds[name] = count;
  ordered scenes = ordered::array();
  for (const SceneShown& s : _scenes) scenes.push_back({{"scene", s.scene}, {"frame", s.frame}});
  ordered settings = ordered::parse(engine::StoredSettings::AllAsJson(), nullptr, false);
  // Settings that don't parse become an empty object, so the report always has the key.
  if (settings.is_discarded()) settings = ordered::object();
  ordered j = {{"levels", std::move(levels)},
               {"sounds", std::move(sounds)},
               {"errors", Errors()},
               {"scenes", std::move(scenes)},
               {"settings", std::move(settings)}};
  return j.dump(2) + "\n";
}

bool RunReport::Write(const std::string& target, std::string* error) const {
  std::string text = ToJson();
  if (target == "-") {
    // The text may sit in the stream's buffer, so a failed write can show up only at the flush;
    // both must succeed.
    bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    if (!ok && error) *error = "Report couldn't be written to standard output";
    return ok;
  }
  // Kept apart from error, which may be null and gets the target's name put in front.
  std::string why;
  if (engine::WriteFileAtomically(target, text, &why)) return true;
  if (error) *error = "Report couldn't be written to " + target + ": " + why;
  return false;
}
