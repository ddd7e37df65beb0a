/*
 * Builds the set of sequences from JSON text and looks them up by level. Default calls Load once,
 * and Load hands the text to FromJson. Failures there give an empty set instead of null, so a
 * lookup simply finds nothing.
 */
#include "characters/EmojiSequenceSetSO.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

// The first match in list order wins. A pre-level request that finds no shooter entry falls
// through to the receiver loop.
std::shared_ptr<const EmojiSequenceSO> EmojiSequenceSetSO::GetSequence(LevelInfo levelInfo, bool isPreLevel) const {
  if (isPreLevel)
    for (const auto& s : emojiSequences)
      if (s && s->isPreLevel && s->levelInfo == levelInfo) return s;
  for (const auto& s : emojiSequences)
    if (s && !s->isPreLevel && s->levelInfo == levelInfo) return s;
  return nullptr;
}

std::shared_ptr<EmojiSequenceSetSO> EmojiSequenceSetSO::FromJson(const std::string& text) {
  auto set = std::make_shared<EmojiSequenceSetSO>();
  // The false argument makes a syntax error return a discarded value instead of throwing.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("emojiSequences") || !doc["emojiSequences"].is_array()) {
    engine::LogError("Emoji sequences are not readable");
    return set;
  }
  size_t index = 0;
  for (const nlohmann::json& entry : doc["emojiSequences"]) {
    std::string error;
    std::optional<EmojiSequenceSO> s;
    // Caught per entry, so one bad entry does not lose the rest.
    try {
      s = EmojiSequenceSO::FromJson(entry, error);
    } catch (const nlohmann::json::exception& e) {
      error = e.what();  // a value of the wrong type deep in the entry
    }
    if (s)
      set->emojiSequences.push_back(std::make_shared<const EmojiSequenceSO>(std::move(*s)));
    else
      engine::LogError("Emoji sequence " + std::to_string(index) + " skipped, " + error);
    // Counts skipped entries too, so the logged index is the zero-based position in the array.
    ++index;
  }
  return set;
}

std::shared_ptr<EmojiSequenceSetSO> EmojiSequenceSetSO::Load(const std::string& path) {
  std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::LogError("Missing emoji sequences: " + path);
    return std::make_shared<EmojiSequenceSetSO>();
  }
  return FromJson(*text);
}

const std::shared_ptr<EmojiSequenceSetSO>& EmojiSequenceSetSO::Default() {
  static const std::shared_ptr<EmojiSequenceSetSO> set = Load(DEFAULT_PATH);
  return set;
}
