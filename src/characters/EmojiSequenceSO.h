#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "characters/EmojiSoundCode.h"
#include "characters/ExpressionType.h"
#include "characters/MullooperAnimation.h"
#include "characters/MullooperCharacter.h"
#include "engine/render/Sprite.h"
#include "level/LevelInfo.h"

// One character's part in one level: who stands on the block, the idle face, what the speech
// bubble shows and sounds like, and how the character takes the win. Authored as data
// (assets/Emoji/EmojiSequences.json), read-only at run time.
class EmojiSequenceSO {
 public:
  static constexpr const char* EMOJI_FOLDER = "Sprites/Emoji/";
  static constexpr float EMOJI_PIXELS_PER_UNIT = 100;

  std::string name;
  std::string emojiName;  // picture in Sprites/Emoji
  LevelInfo levelInfo;
  bool isPreLevel = false;  // the shooter's part (shown before the level), else the receiver's
  bool isThink = false;     // a thought bubble instead of a speech bubble
  bool isRight = false;     // the bubble sits to the character's right
  bool isDown = false;      // the bubble sits below the character
  MullooperCharacter mullooperCharacter = MullooperCharacter::zidi;
  ExpressionType expressionType = ExpressionType::idle;
  MullooperAnimation deliverReceiveAnimation = MullooperAnimation::dancing;
  EmojiSoundCode soundCode = EmojiSoundCode::emo_heart;

  // The picture, loaded on first use; null (and an error logged once) when missing.
  engine::SpritePtr emoji() const;

  // Reads one entry; enumerations by name or by number. Nothing (and the reason in error) when a
  // field is missing or out of range.
  static std::optional<EmojiSequenceSO> FromJson(const nlohmann::json& entry, std::string& error);

 private:
  mutable engine::SpritePtr _emoji;
  mutable bool _emojiLoaded = false;
};
