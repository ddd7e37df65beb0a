#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Who stands on a start or goal block: one of the three characters, or crush and sweetheart side
// by side.
enum class MullooperCharacter : std::int32_t {
  zidi = 0,
  crush = 1,
  sweetheart = 2,
  crushAndSweetheart = 3,
};

namespace MullooperCharacters {
constexpr int COUNT = 4;
const char* Name(MullooperCharacter character);  // "" when out of range
std::optional<MullooperCharacter> FromName(const std::string& name);
}  // namespace MullooperCharacters
