#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"

// The colours the scenes take on per world, by key: the transition's background and blobs, and
// the loading ring. A world past the end of a table takes the table's last colour; an unknown key
// gives nothing (the asker keeps its own colour).
class WorldColors {
 public:
  static std::optional<engine::Color> Get(const std::string& key, int worldNum);
  // For the world of the current level.
  static std::optional<engine::Color> GetCurrent(const std::string& key);
};
