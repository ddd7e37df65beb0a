#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "level/BlockEventHook.h"

namespace engine {
class Animator;
class Collider2D;
}  // namespace engine
class EmojiSequenceSO;
class SBlock;

// The goal trigger of a receiving character: the bubble reaching it wins the level. The win starts
// at once (OnPreWinLevel) and is complete two seconds later (OnWinLevel); for a second after any
// win no goal reacts, not even the next level's.
class WinZone : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;
  static constexpr float GLOBAL_COOLDOWN = 1.0f;  // game seconds after a win in which goals ignore the bubble
  static constexpr float SUCK_TIME = 0.5f;        // the bubble is swallowed
  static constexpr float CELEBRATE_TIME = 1.5f;   // then the characters react

  static inline engine::Event<> OnPreWinLevel;
  static inline engine::Event<> OnWinLevel;

  // The goal of the level being played (set by its receiving character).
  static WinZone* current() { return _current.Get(); }
  static float lastGlobalActivation() { return _lastGlobalActivation; }

  // Template references.
  engine::Ref<engine::Animator> animator;  // the receiving character's
  engine::Ref<SBlock> sBlock;              // the goal block's

  // Makes this the level's goal and remembers the level's receiver sequence.
  void SetCurrent(std::shared_ptr<const EmojiSequenceSO> sequence);
  void ResetWinZone() { _isUsed = false; }

  bool isUsed() const { return _isUsed; }
  const std::shared_ptr<const EmojiSequenceSO>& currentEmojiSequence() const { return _currentEmojiSequence; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  engine::Sequence WinCr();
  static void EnsureResetHook();

  static inline engine::Ref<WinZone> _current;
  static inline float _lastGlobalActivation = 0;

  bool _isUsed = false;
  std::shared_ptr<const EmojiSequenceSO> _currentEmojiSequence;
  BlockEventHook _onSectionReady;
  engine::Subscription _onSpawn;
};
