/*
 * Converts the character enums to and from the names in four tables, where an entry's position is
 * the enum's numeric value. Two templates do the lookups and the public methods only pick the
 * table. Name and FromName read the same table, so the two directions agree.
 */
#include <array>

#include "characters/EmojiSoundCode.h"
#include "characters/ExpressionType.h"
#include "characters/MullooperAnimation.h"
#include "characters/MullooperCharacter.h"

namespace {

// Compares as a signed 64-bit number, so values below 0 or past the table give an empty string
// instead of reading outside it.
template <typename E, size_t N>
const char* NameIn(const std::array<const char*, N>& names, E value) {
  auto i = static_cast<std::int64_t>(value);
  return i >= 0 && i < static_cast<std::int64_t>(N) ? names[static_cast<size_t>(i)] : "";
}

// Matches the whole name, case included, and takes the first hit: "cute" sits at index 4 of
// ANIMATIONS and becomes the enum value 4. An unlisted name gives nullopt.
template <typename E, size_t N>
std::optional<E> FromNameIn(const std::array<const char*, N>& names, const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

// Entries must stand in the order of their enum's values. Too many fail to compile, but too few
// leave null pointers at the end, which NameIn would return and FromNameIn would compare with a
// std::string.
constexpr std::array<const char*, MullooperCharacters::COUNT> CHARACTERS = {"zidi", "crush", "sweetheart",
                                                                            "crushAndSweetheart"};
constexpr std::array<const char*, MullooperAnimations::COUNT> ANIMATIONS = {
    "sad", "devastated", "hiding", "shocked", "cute", "angryShake1", "angryShake2", "dancing"};
constexpr std::array<const char*, EmojiSoundCodes::COUNT> SOUNDS = {
    "emo_annoyed", "emo_dont_care", "emo_dont_see", "emo_heart", "emo_heart_arrow", "emo_heart_eyes",
    "emo_hearts",  "emo_hug",       "emo_kiss",     "emo_stary_eyes", "emo_various_v27", "emo_angry",
    "emo_birdkilled", "emo_bity",   "emo_curious",  "emo_farty", "emo_hellno", "emo_laugh",
    "emo_nooo",    "emo_party",     "emo_pitchy",   "emo_pitchy2", "emo_pitchy3", "emo_shit",
    "emo_splatangry", "emo_springboom"};
constexpr std::array<const char*, ExpressionTypes::COUNT> EXPRESSIONS = {"happy", "loving", "sad",
                                                                         "angry", "shocked", "idle"};

}  // namespace

const char* MullooperCharacters::Name(MullooperCharacter c) { return NameIn(CHARACTERS, c); }
std::optional<MullooperCharacter> MullooperCharacters::FromName(const std::string& n) {
  return FromNameIn<MullooperCharacter>(CHARACTERS, n);
}
const char* MullooperAnimations::Name(MullooperAnimation a) { return NameIn(ANIMATIONS, a); }
std::optional<MullooperAnimation> MullooperAnimations::FromName(const std::string& n) {
  return FromNameIn<MullooperAnimation>(ANIMATIONS, n);
}
const char* EmojiSoundCodes::Name(EmojiSoundCode c) { return NameIn(SOUNDS, c); }
std::optional<EmojiSoundCode> EmojiSoundCodes::FromName(const std::string& n) {
  return FromNameIn<EmojiSoundCode>(SOUNDS, n);
}
const char* ExpressionTypes::Name(ExpressionType t) { return NameIn(EXPRESSIONS, t); }
std::optional<ExpressionType> ExpressionTypes::FromName(const std::string& n) {
  return FromNameIn<ExpressionType>(EXPRESSIONS, n);
}
