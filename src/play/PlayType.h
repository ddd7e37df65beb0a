#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// How the current level is played: in story order, replayed outside the story, or as a challenge
// whose results are kept apart. Stored as a 32-bit integer.
enum class PlayType : std::int32_t {
  story = 0,
  replay = 1,
  challenge = 2,
};

// The names used in files and on the command line ("story", "replay", "challenge").
struct PlayTypes {
  static constexpr const char* Name(PlayType type) {
    switch (type) {
      case PlayType::replay: return "replay";
      case PlayType::challenge: return "challenge";
      default: return "story";
    }
  }
  static constexpr std::optional<PlayType> Parse(std::string_view name) {
    for (PlayType t : {PlayType::story, PlayType::replay, PlayType::challenge})
      if (name == Name(t)) return t;
    return std::nullopt;
  }
};
