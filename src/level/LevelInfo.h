#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The identity of a level: its world and its number within that world, both counted from 0.
struct LevelInfo {
  std::int32_t worldNum = 0;
  std::int32_t levelNum = 0;

  constexpr LevelInfo() = default;
  constexpr LevelInfo(std::int32_t world, std::int32_t level) : worldNum(world), levelNum(level) {}

  constexpr bool operator==(const LevelInfo&) const = default;

  // World 1, level 4 gives 104.
  constexpr std::int64_t ToInt() const { return std::int64_t{worldNum} * 100 + levelNum; }
  std::string ToString() const { return std::to_string(ToInt()); }
};

template <>
struct std::hash<LevelInfo> {
  std::size_t operator()(const LevelInfo& info) const noexcept {
    std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(info.worldNum)} << 32) |
                        static_cast<std::uint32_t>(info.levelNum);
    return std::hash<std::uint64_t>{}(key);
  }
};
