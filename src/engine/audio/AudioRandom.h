#pragma once
#include <cstdint>

namespace engine {

// The sound's own random numbers, apart from the game's seeded generator so that a sound's
// variation never changes how a replay plays out.
class AudioRandom {
 public:
  explicit AudioRandom(std::uint32_t seed = 0x9E3779B9u) : _state(seed ? seed : 1u) {}
  std::uint32_t Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
  }
  float Value() { return static_cast<float>(Next() >> 8) / 16777216.0f; }  // [0, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
  float Bipolar() { return Value() * 2.0f - 1.0f; }
  int Index(int count) { return count > 0 ? static_cast<int>(Next() % static_cast<std::uint32_t>(count)) : 0; }

 private:
  std::uint32_t _state;
};

}  // namespace engine
