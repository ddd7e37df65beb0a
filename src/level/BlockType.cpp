/*
 * Converts between block numbers, BlockType values and names. Both public conversions go through
 * the same range check, so a number outside 0 to 29 ends in an exception and not in a bad enum
 * value or a read past the name table.
 */
#include "level/BlockType.h"

#include <stdexcept>

namespace {
// Indexed by the enum's number, so the order must follow BlockType: 7 gives "deadlyTravel".
constexpr const char* NAMES[BlockTypes::COUNT] = {
    "regular",       "deadly",        "start",         "end",          "power",
    "valuable",      "pinwheel",      "deadlyTravel",  "key",          "keyBlock",
    "vanishBlock",   "upBlock",       "spikeEdges",    "enemyNormal",  "cannon",
    "expanderSpike", "superBouncy",   "stickyBlock",   "rotatingBlock", "aimingCannon",
    "stickySpecial", "stickyReverse", "stickyNormal",  "oneWay",       "inverseLock",
    "powerNograv",   "movingBlock",   "ice",           "water",        "current",
};

[[noreturn]] void ThrowOutOfRange(std::int64_t value) {
  throw std::out_of_range("block type " + std::to_string(value) + " is not one of 0 to " +
                          std::to_string(BlockTypes::COUNT - 1));
}
}  // namespace

BlockType BlockTypes::FromInt(std::int64_t value) {
  if (!IsValid(value)) ThrowOutOfRange(value);
  return static_cast<BlockType>(value);
}

const char* BlockTypes::Name(BlockType type) {
  // A cast can put any number into the enum, so the value is checked before it is used as an
  // index.
  auto value = static_cast<std::int64_t>(type);
  if (!IsValid(value)) ThrowOutOfRange(value);
  return NAMES[value];
}
