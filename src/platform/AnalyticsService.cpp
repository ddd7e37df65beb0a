/*
 * Appends events to a local log file. The event methods each build a JSON object and hand it to
 * Write, which checks the opt-out, puts the time in front, moves a full file aside and appends one
 * line. Callers are not told when a write fails; the first failure of the run is logged as a
 * warning.
 */
#include "platform/AnalyticsService.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoredSettings.h"

namespace {

std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Taken from the same instant as the seconds, so the two parts belong together.
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[80];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 are written as 2024-01.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis));
  return buffer;
}

}  // namespace

// A setting that was never stored reads as 0, which leaves logging on.
bool AnalyticsService::enabled() { return engine::StoredSettings::GetInt("FacebookOptOut", 0) != 1; }

std::filesystem::path AnalyticsService::LogPath() { return engine::Paths::UserDataDir() / FILE_NAME; }

void AnalyticsService::Write(nlohmann::ordered_json line) {
  if (!enabled()) return;
  // An ordered object keeps insertion order, so the time stays first in the line.
  nlohmann::ordered_json out;
  out["time"] = UtcNow();
  for (auto& [key, value] : line.items()) out[key] = value;
  // Indent -1 keeps the object on one line, and line breaks inside strings are escaped. Invalid
  // UTF-8 is replaced, where the default handler would throw.
  std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (_debug) engine::Log("Analytics " + text.substr(0, text.size() - 1));

  std::filesystem::path path = LogPath();
  std::error_code ec;
  // file_size returns the largest possible value on failure, so ec is tested last to keep a failed
  // query from moving the log. The size is checked before appending, so a file can pass the limit
  // by its last line.
  if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) >= MAX_FILE_BYTES && !ec)
    std::filesystem::rename(path, path.parent_path() / OLD_FILE_NAME, ec);
  // One write of a whole line in append mode: a crash can lose the line, never split one.
  std::FILE* f = std::fopen(path.c_str(), "ab");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered data may reach the disk only in fclose, so its result counts as well.
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok && !_warned) {
    _warned = true;
    engine::LogWarning("Analytics log could not be written: " + path.string());
  }
}

void AnalyticsService::LevelStart(std::int64_t levelIndex, const nlohmann::ordered_json& data) {
  Write({{"event", "level_start"}, {"level", levelIndex}, {"data", data}});
}

void AnalyticsService::LevelComplete(std::int64_t levelIndex, const nlohmann::ordered_json& data) {
  Write({{"event", "level_complete"}, {"level", levelIndex}, {"data", data}});
}

void AnalyticsService::ScreenVisit(const std::string& screenName) {
  Write({{"event", "screen_visit"}, {"screen", screenName}});
}
