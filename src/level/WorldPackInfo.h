#pragma once
#include <cstdint>

// The header of the whole set of worlds.
struct WorldPackInfo {
  std::int64_t modified = 0;  // newest modification of any level in the set, in ticks

  constexpr bool operator==(const WorldPackInfo&) const = default;
};
