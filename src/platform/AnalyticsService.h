#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// Our analytics service: a private log in the user data directory, one JSON object per line
// ({"time": ISO 8601 UTC, "event": ..., ...}), appended. Nothing leaves the machine. Off while the
// stored "FacebookOptOut" is 1.
class AnalyticsService {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  static constexpr const char* OLD_FILE_NAME = "analytics.1.jsonl";
  static constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;  // then the log starts afresh, keeping one old file

  static void SetDebug(bool debug) { _debug = debug; }
  static bool debug() { return _debug; }
  static bool enabled();

  static void LevelStart(std::int64_t levelIndex, const nlohmann::ordered_json& data);
  static void LevelComplete(std::int64_t levelIndex, const nlohmann::ordered_json& data);
  static void ScreenVisit(const std::string& screenName);

  static std::filesystem::path LogPath();

 private:
  static void Write(nlohmann::ordered_json line);
  static inline bool _debug = false;
  static inline bool _warned = false;
};
