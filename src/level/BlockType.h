#pragma once
#include <cstdint>
#include <string>

// The kinds of block. The numbers are written into level files, so they never change.
enum class BlockType : std::int32_t {
  regular = 0,
  deadly = 1,
  start = 2,
  end = 3,
  power = 4,
  valuable = 5,
  pinwheel = 6,
  deadlyTravel = 7,
  key = 8,
  keyBlock = 9,
  vanishBlock = 10,
  upBlock = 11,
  spikeEdges = 12,
  enemyNormal = 13,
  cannon = 14,
  expanderSpike = 15,
  superBouncy = 16,
  stickyBlock = 17,
  rotatingBlock = 18,
  aimingCannon = 19,
  stickySpecial = 20,
  stickyReverse = 21,
  stickyNormal = 22,
  oneWay = 23,
  inverseLock = 24,
  powerNograv = 25,
  movingBlock = 26,
  ice = 27,
  water = 28,
  current = 29,
};

class BlockTypes {
 public:
  static constexpr std::int32_t COUNT = 30;

  static constexpr bool IsValid(std::int64_t value) { return value >= 0 && value < COUNT; }
  // Throws std::out_of_range for a number that names no block kind.
  static BlockType FromInt(std::int64_t value);
  // The enumeration name ("deadlyTravel"); throws std::out_of_range for a value outside the enum.
  static const char* Name(BlockType type);
};
