#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}
class EmojiSequenceSO;
class Face;
class StartPosition;
class WinZone;

// One character on a start or goal block: takes on a level's emoji sequence (idle, face, goal),
// reacts to the win, and spits the bubble when its spit animation lets it go.
class MullooperAnimationController : public engine::Behaviour {
 public:
  static constexpr const char* IDLE_BLEND = "IdleBlend";
  static constexpr const char* SPIT_TRIGGER = "spit";
  static constexpr const char* SPIT_STATE = "spit";
  static constexpr const char* SPIT_EVENT = "Spit";  // the clip event at the moment the bubble leaves

  // Template references.
  engine::Ref<StartPosition> startPosition;
  engine::Ref<engine::Animator> animator;
  engine::Ref<WinZone> winZone;  // only characters of the goal block have one
  engine::Ref<Face> face;

  void SetStartEnd(std::shared_ptr<const EmojiSequenceSO> emojiSequence);
  // Called by the spit animation's event.
  void Spit();

  const std::shared_ptr<const EmojiSequenceSO>& currentEmojiSequence() const { return _currentEmojiSequenceSo; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleWinLevel();

  std::shared_ptr<const EmojiSequenceSO> _currentEmojiSequenceSo;
  engine::Subscription _onPreWin;
};
