#pragma once
#include <memory>
#include <string>
#include <vector>

#include "characters/EmojiSequenceSO.h"
#include "level/LevelInfo.h"

// Every level's emoji sequences, shooter's and receiver's.
class EmojiSequenceSetSO {
 public:
  static constexpr const char* DEFAULT_PATH = "Emoji/EmojiSequences";
  // The sequences a level without its own falls back on.
  static constexpr LevelInfo DEFAULT_LEVEL{1, 0};

  std::vector<std::shared_ptr<const EmojiSequenceSO>> emojiSequences;

  // The shooter's sequence of the level (isPreLevel) or the receiver's; a shooter without a
  // sequence of its own gets the receiver's. Null when the level has neither.
  std::shared_ptr<const EmojiSequenceSO> GetSequence(LevelInfo levelInfo, bool isPreLevel) const;

  // {"emojiSequences": [entry, ...]}; a bad entry is logged and skipped, a bad document gives an
  // empty set.
  static std::shared_ptr<EmojiSequenceSetSO> FromJson(const std::string& text);
  // From the packaged resources; an empty set (and an error logged) when missing.
  static std::shared_ptr<EmojiSequenceSetSO> Load(const std::string& path);
  // The game's set, loaded on first use.
  static const std::shared_ptr<EmojiSequenceSetSO>& Default();
};
