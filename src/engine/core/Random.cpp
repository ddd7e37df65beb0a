/*
 * Draws numbers from one xorshift128+ state shared by the whole program. Every draw moves that
 * state on, so repeating a run takes the same calls in the same order as well as the same seed.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  _seed = seed;
  std::uint64_t x = seed;
  _state[0] = SplitMix(x);
  _state[1] = SplitMix(x);
}

// xorshift128+: fast, and the same sequence on every platform (std distributions are not).
std::uint64_t Random::Next() {
  std::uint64_t s1 = _state[0];
  const std::uint64_t s0 = _state[1];
  _state[0] = s0;
  s1 ^= s1 << 23;
  _state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return _state[1] + s0;
}

// Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
float Random::value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

int Random::Range(int lo, int hi) {
  // An empty or reversed range gives lo and uses up no number.
  if (hi <= lo) return lo;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  return lo + static_cast<int>(Next() % span);
}

Vector2 Random::insideUnitCircle() {
  float a = value() * 2.0f * PI;
  // The square root spreads points evenly over the area; a plain radius would crowd them at the
  // centre.
  float r = std::sqrt(value());
  return {std::cos(a) * r, std::sin(a) * r};
}

Vector2 Random::onUnitCircle() {
  float a = value() * 2.0f * PI;
  return {std::cos(a), std::sin(a)};
}

}  // namespace engine
