#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The faces a character can make; idle stands for its resting face.
enum class ExpressionType : std::int32_t {
  happy = 0,
  loving = 1,
  sad = 2,
  angry = 3,
  shocked = 4,
  idle = 5,
};

namespace ExpressionTypes {
constexpr int COUNT = 6;
const char* Name(ExpressionType type);  // "" when out of range
std::optional<ExpressionType> FromName(const std::string& name);
}  // namespace ExpressionTypes
