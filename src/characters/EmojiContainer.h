#pragma once
#include <memory>

#include "characters/EmojiPositioning.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine
class EmojiSequenceSO;
class MullooperController;

// A speech (or thought) bubble with an emoji. Beside the shooter before the level (swallowed when
// it spits), beside the receiver after a win, or flung on from where the bubble met the receiver.
// Destroys itself when closed.
class EmojiContainer : public engine::Behaviour {
 public:
  // Template values.
  float scaleTime = 0;
  float holdTime = 0;        // game seconds a win or release bubble stays
  float spawnWaitTime = 0;   // game seconds from the spit's start to the start bubble's closing
  engine::Ease scaleDownEase = engine::Ease::InBack;
  float scaleDownTime = 0;
  engine::Ease moveToSpitEase = engine::Ease::InQuad;
  float moveToSpitTime = 0;
  engine::Vector2 emojiOffset;
  float releaseFadeTime = 0;
  float releaseSizeTime = 0;
  engine::AnimationCurve releaseFade;
  float releaseDrag = 0;
  float releaseAngularDrag = 0;
  float releaseGravity = 0;
  engine::Ref<engine::SpriteRenderer> emojiRenderer;
  engine::Ref<engine::SpriteRenderer> containerRenderer;
  engine::Ref<engine::GameObject> content;  // what the release fade shrinks, inside the popping root
  engine::SpritePtr saySprite, thinkSprite;

  void Init(std::shared_ptr<const EmojiSequenceSO> sequence, EmojiPositioning emojiPositioning,
            MullooperController* creator);
  void Close();

  const std::shared_ptr<const EmojiSequenceSO>& sequence() const { return _sequence; }
  EmojiPositioning positioning() const { return _emojiPositioning; }
  bool isClosing() const { return _isClosing; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleStartSpawnAnimation();
  engine::Sequence DelayedActionsCr();
  engine::Sequence CloseAfterSpitCr();

  std::shared_ptr<const EmojiSequenceSO> _sequence;
  engine::Ref<MullooperController> _creator;
  EmojiPositioning _emojiPositioning = EmojiPositioning::start;
  bool _isClosing = false;
  engine::Subscription _onStartSpawn;
};
