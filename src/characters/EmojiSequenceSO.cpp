/*
 * Turns one JSON object into a sequence and loads its picture on demand. FromJson checks the level
 * first, then the flags, then the enumerations, and stops at the first failure with the reason in
 * error. Both field readers keep one rule: an absent key counts as success and leaves the member's
 * default, while a present but unusable value fails the entry.
 */
#include "characters/EmojiSequenceSO.h"

#include <nlohmann/json.hpp>

#include "engine/render/SpriteCache.h"

namespace {

// An enumeration field, by name or by number within [0, count).
template <typename E>
bool ReadEnum(const nlohmann::json& entry, const char* key, int count, std::optional<E> (*fromName)(const std::string&),
              E& out, std::string& error) {
  auto it = entry.find(key);
  if (it == entry.end()) return true;  // keeps the default
  // Only strings and whole numbers are accepted; 3.0 parses as a floating-point number and is
  // rejected.
  if (it->is_string()) {
    if (std::optional<E> v = fromName(it->get<std::string>())) {
      out = *v;
      return true;
    }
  } else if (it->is_number_integer()) {
    auto n = it->get<std::int64_t>();
    // Tested in 64 bits before the cast, so a huge number cannot wrap round into a valid value.
    if (n >= 0 && n < count) {
      out = static_cast<E>(n);
      return true;
    }
  }
  error = std::string("out of range: ") + key;
  return false;
}

bool ReadBool(const nlohmann::json& entry, const char* key, bool& out, std::string& error) {
  auto it = entry.find(key);
  if (it == entry.end()) return true;
  if (!it->is_boolean()) {
    error = std::string("not a bool: ") + key;
    return false;
  }
  out = it->get<bool>();
  return true;
}

}  // namespace

engine::SpritePtr EmojiSequenceSO::emoji() const {
  if (!_emojiLoaded) {
    // Set before the load, so a failed load is not tried again on later calls.
    _emojiLoaded = true;
    engine::SpriteLoadOptions options;
    options.pixelsPerUnit = EMOJI_PIXELS_PER_UNIT;
    if (!emojiName.empty()) _emoji = engine::SpriteCache::Load(EMOJI_FOLDER + emojiName, options);
  }
  return _emoji;
}

std::optional<EmojiSequenceSO> EmojiSequenceSO::FromJson(const nlohmann::json& entry, std::string& error) {
  if (!entry.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  EmojiSequenceSO s;
  // A missing name becomes empty, but one that is present and not a string makes value() throw, so
  // callers must be ready to catch.
  s.name = entry.value("name", std::string());
  s.emojiName = entry.value("emoji", std::string());
  // The one required field: without both whole numbers the entry cannot be matched to a level.
  auto level = entry.find("levelInfo");
  if (level == entry.end() || !level->is_object() || !level->contains("worldNum") || !level->contains("levelNum") ||
      !(*level)["worldNum"].is_number_integer() || !(*level)["levelNum"].is_number_integer()) {
    error = "missing levelInfo";
    return std::nullopt;
  }
  s.levelInfo = LevelInfo((*level)["worldNum"].get<std::int32_t>(), (*level)["levelNum"].get<std::int32_t>());
  if (!ReadBool(entry, "isPreLevel", s.isPreLevel, error) || !ReadBool(entry, "isThink", s.isThink, error) ||
      !ReadBool(entry, "isRight", s.isRight, error) || !ReadBool(entry, "isDown", s.isDown, error))
    return std::nullopt;
  if (!ReadEnum(entry, "mullooperCharacter", MullooperCharacters::COUNT, &MullooperCharacters::FromName,
                s.mullooperCharacter, error) ||
      !ReadEnum(entry, "expressionType", ExpressionTypes::COUNT, &ExpressionTypes::FromName, s.expressionType, error) ||
      !ReadEnum(entry, "deliverReceiveAnimation", MullooperAnimations::COUNT, &MullooperAnimations::FromName,
                s.deliverReceiveAnimation, error) ||
      !ReadEnum(entry, "soundCode", EmojiSoundCodes::COUNT, &EmojiSoundCodes::FromName, s.soundCode, error))
    return std::nullopt;
  return s;
}
