#pragma once
#include <memory>

#include "characters/EmojiPositioning.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "level/BlockEventHook.h"

namespace engine {
class GameObject;
}
class EmojiSequenceSO;
class EmojiSequenceSetSO;
class MullooperAnimationController;
class Prefab;
class SBlock;
class StartPosition;

// The characters of a start block (isStartKisser) or a goal block: picks who stands there from the
// level's emoji sequence, shows the shooter's speech bubble when the level starts and both
// characters' bubbles at the win, and lets the shooter spit the bubble.
class MullooperController : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;
  static constexpr float PAIR_OFFSET = 1;  // crush to the left, sweetheart to the right

  // The shooter starts its spit animation.
  static inline engine::Event<> OnStartSpawnAnimation;
  // The shooter on the start block is ready to spit; the level's spawner listens, so that this
  // folder need not know the spawner.
  static inline engine::Event<MullooperController*> OnStartPositionReady;

  // Template values.
  bool isStartKisser = false;
  float delayOnEnd = 0;  // real seconds before the receiver's win bubble
  std::shared_ptr<const EmojiSequenceSetSO> emojis;
  const Prefab* emojiContainerPrefab = nullptr;
  engine::Ref<MullooperAnimationController> zidi, crush, sweetheart;
  engine::Ref<StartPosition> startPosition;  // follows the character that spits
  engine::Ref<SBlock> sBlock;
  engine::Ref<engine::GameObject> registerTrajectoryRendererObject;

  MullooperAnimationController* currentDoll() const { return _currentDoll.Get(); }
  MullooperAnimationController* secondaryDoll() const { return _secondaryDoll.Get(); }
  const std::shared_ptr<const EmojiSequenceSO>& currentSequence() const { return _currentSequence; }

  // Asked by the bubble spawner: once the shooter is done with any spit, it spits again.
  void SpitWhenDoneWithAnimation();
  // Shows a speech bubble for the sequence (see EmojiContainer).
  engine::SequenceHandle MakeEmoji(std::shared_ptr<const EmojiSequenceSO> emojiSequence, bool isOnStart);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HandleSectionReady();
  void HandleSectionReset();
  void HandleWinLevel();
  void HandleStartLevel();
  bool IsDollSpitting() const;
  engine::Sequence SpitCr();
  engine::Sequence MakeEmojiCr(std::shared_ptr<const EmojiSequenceSO> emojiSequence, bool isOnStart);

  engine::Ref<MullooperAnimationController> _currentDoll, _secondaryDoll;
  std::shared_ptr<const EmojiSequenceSO> _currentSequence;
  BlockEventHook _onReady, _onReset;
  engine::Subscription _onPreWin, _onStartLevel;
};
