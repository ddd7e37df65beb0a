#pragma once
#include <cstdint>

// How the current level is played: in story order, replayed outside the story, or as a challenge
// whose results are kept apart. Stored as a 32-bit integer.
enum class PlayType : std::int32_t {
  story = 0,
  replay = 1,
  challenge = 2,
};
