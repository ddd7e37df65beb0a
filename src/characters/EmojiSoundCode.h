#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The voice an emoji bubble plays when it opens; each name is a sound event.
enum class EmojiSoundCode : std::int32_t {
  emo_annoyed = 0,
  emo_dont_care = 1,
  emo_dont_see = 2,
  emo_heart = 3,
  emo_heart_arrow = 4,
  emo_heart_eyes = 5,
  emo_hearts = 6,
  emo_hug = 7,
  emo_kiss = 8,
  emo_stary_eyes = 9,
  emo_various_v27 = 10,
  emo_angry = 11,
  emo_birdkilled = 12,
  emo_bity = 13,
  emo_curious = 14,
  emo_farty = 15,
  emo_hellno = 16,
  emo_laugh = 17,
  emo_nooo = 18,
  emo_party = 19,
  emo_pitchy = 20,
  emo_pitchy2 = 21,
  emo_pitchy3 = 22,
  emo_shit = 23,
  emo_splatangry = 24,
  emo_springboom = 25,
};

namespace EmojiSoundCodes {
constexpr int COUNT = 26;
const char* Name(EmojiSoundCode code);  // "" when out of range
std::optional<EmojiSoundCode> FromName(const std::string& name);
}  // namespace EmojiSoundCodes
