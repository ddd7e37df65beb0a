#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

// Finite floats that stored files must carry bit for bit: the extremes, both zeros, the
// denormals and the normals next to them, plus a seeded spread over every exponent.
inline std::vector<float> RoundTripFloats() {
  using L = std::numeric_limits<float>;
  std::vector<float> values = {
      0.0f,          -0.0f,         1.0f,          -1.0f,          0.1f,
      1.0f / 3.0f,   999.0f,        16777216.0f,   1e-5f,          1e16f,
      L::max(),      L::lowest(),   std::nextafter(L::max(), 0.0f),
      L::min(),      -L::min(),     std::nextafter(L::min(), 0.0f),  // largest denormal
      L::denorm_min(), -L::denorm_min(), 2 * L::denorm_min(),         L::epsilon(),
      std::nextafter(1.0f, 2.0f),   std::nextafter(1.0f, 0.0f),
  };
  std::mt19937 random(20261225);
  while (values.size() < 2000) {
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(f)) values.push_back(f);
  }
  return values;
}

// Texts of numbers at the edge of the float range and the float a reader must take them for
// (nullopt: refused as beyond a float).
struct FloatText {
  const char* text;
  double expected;  // NaN: refused
};

inline std::vector<FloatText> EdgeFloatTexts() {
  const double refused = std::numeric_limits<double>::quiet_NaN();
  const double max = std::numeric_limits<float>::max();
  return {
      {"3.4028235e+38", max},          // the largest float as its shortest text
      {"-3.4028235e+38", -max},
      {"3.40282356e38", max},          // just below the rounding point
      {"3.4028236e+38", refused},      // rounds to infinity
      {"1e39", refused},
      {"1e-45", std::numeric_limits<float>::denorm_min()},
      {"1e-46", 0.0},                  // below the smallest denormal: rounds to zero
      {"-0.0", -0.0},
  };
}
