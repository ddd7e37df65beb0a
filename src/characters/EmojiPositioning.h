#pragma once
#include <cstdint>

// Where a speech bubble appears: beside the shooter before the level, beside the receiver after
// it, or flung from the bubble as it meets the receiver.
enum class EmojiPositioning : std::int32_t {
  start = 0,
  end = 1,
  spitRelease = 2,
};
