#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The characters' reactions to a win; each name is also the animator trigger that plays it.
enum class MullooperAnimation : std::int32_t {
  sad = 0,
  devastated = 1,
  hiding = 2,
  shocked = 3,
  cute = 4,
  angryShake1 = 5,
  angryShake2 = 6,
  dancing = 7,
};

namespace MullooperAnimations {
constexpr int COUNT = 8;
const char* Name(MullooperAnimation animation);  // "" when out of range
std::optional<MullooperAnimation> FromName(const std::string& name);
}  // namespace MullooperAnimations
