#pragma once
#include <cstdint>
#include <string>

// The descriptive header of a blueprint. Timestamps are ticks of 100 ns since 1 January of
// year 1, UTC.
struct BlueprintInfo {
  std::int64_t created = 0;       // 0 until the first save
  std::int64_t lastModified = 0;  // moves whenever a tile is added or removed
  std::string author;
  std::string title;
  std::string description;
  std::string message;

  bool operator==(const BlueprintInfo&) const = default;
};
