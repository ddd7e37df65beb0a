#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The game's one seeded generator; the same seed gives the same run.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  static std::uint64_t seed() { return _seed; }
  static float value();                       // [0, 1)
  static float Range(float minInclusive, float maxInclusive);
  static int Range(int minInclusive, int maxExclusive);
  static Vector2 insideUnitCircle();
  static Vector2 onUnitCircle();

 private:
  static std::uint64_t Next();
  static inline std::uint64_t _seed = 1;
  static inline std::uint64_t _state[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};
};

}  // namespace engine
