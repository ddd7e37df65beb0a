#pragma once
#include <cstdint>

// The header of one world.
struct WorldInfo {
  std::int32_t worldNum = 0;
  bool isCustomWorld = false;  // made by players: never replaced by the packaged levels
  bool trackStats = false;
  bool hasStory = false;

  constexpr WorldInfo() = default;
  constexpr WorldInfo(std::int32_t world, bool custom, bool stats, bool story)
      : worldNum(world), isCustomWorld(custom), trackStats(stats), hasStory(story) {}

  constexpr bool operator==(const WorldInfo&) const = default;
};
