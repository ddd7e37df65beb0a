/*
 * Runs one speech bubble from its pop to its removal. Init takes the sequence, places the bubble
 * and starts its timer. A start bubble stays until the spawn animation begins and then flies to
 * the shooter's mouth, the others close after their hold time, and a spit release drops the frame
 * and flies off as a physics body. Every ending goes through Close, which shrinks the object and
 * destroys it.
 */
#include "characters/EmojiContainer.h"

#include <cmath>

#include "bubble/Bubble.h"
#include "characters/EmojiSequenceSO.h"
#include "characters/MullooperController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "platform/Audio.h"
#include "play/StartPosition.h"

namespace {
// Sideways speed 3 gives -300 degrees per second, so the emoji turns the other way when it flies
// left.
constexpr float RELEASE_SPIN = -100;  // degrees per second per unit of sideways speed
constexpr float RELEASE_SIZE = 0.9f;
}  // namespace

void EmojiContainer::OnEnable() {
  _onStartSpawn = engine::Subscription(MullooperController::OnStartSpawnAnimation, [this] { HandleStartSpawnAnimation(); });
}

// The handler captures this, so the subscription must not outlast the enabled state.
void EmojiContainer::OnDisable() { _onStartSpawn.Reset(); }

void EmojiContainer::Init(std::shared_ptr<const EmojiSequenceSO> sequence, EmojiPositioning emojiPositioning,
                          MullooperController* creator) {
  _sequence = std::move(sequence);
  _emojiPositioning = emojiPositioning;
  _creator = creator;
  _isClosing = false;
  const EmojiSequenceSO* s = _sequence.get();
  // Without a sequence nothing is placed and no timer starts.
  if (!s) return;

  switch (emojiPositioning) {
    case EmojiPositioning::spitRelease: {
      Bubble* bubble = Bubble::instance;
      // Without a bubble the release starts where the container already is, at rest.
      engine::Vector2 at = bubble ? bubble->position() : engine::Vector2(transform().position());
      engine::Vector2 velocity = bubble ? bubble->velocityBeforeCollision() : engine::Vector2{};
      transform().SetPosition(at);
      auto* rb = GetComponent<engine::Rigidbody2D>();
      if (!rb) rb = gameObject().AddComponent<engine::Rigidbody2D>();
      rb->SetPosition(at);
      rb->SetVelocity(velocity);
      rb->SetAngularVelocity(velocity.x * RELEASE_SPIN);
      rb->SetDrag(releaseDrag);
      rb->SetAngularDrag(releaseAngularDrag);
      rb->SetGravityScale(releaseGravity);
      break;
    }
    case EmojiPositioning::start:
    case EmojiPositioning::end: {
      const engine::Transform* origin = creator ? &creator->transform() : &transform();
      // The offset follows the creator's own axes. For an upright creator at (2, 3), right and not
      // down, the bubble lands at (2.7, 4.35); the rotation is then set to 0 so it stays level.
      engine::Vector2 at = engine::Vector2(origin->position()) + origin->up() * (s->isDown ? -emojiOffset.y : emojiOffset.y) +
                           origin->right() * (s->isRight ? emojiOffset.x : -emojiOffset.x);
      transform().SetPosition(at);
      transform().SetRotation(0);
      break;
    }
    default:
      engine::LogError("Out of range: emojiPositioning", this);
      return;
  }

  if (engine::SpriteRenderer* e = emojiRenderer.Get()) {
    e->sprite = s->emoji();
    // The emoji sits in the body of the bubble, which a bubble below its character has upside down.
    engine::Vector3 at = e->transform().localPosition();
    // Taking the absolute value first lets Init run again: 0.07 becomes -0.07 for a bubble below
    // and returns to 0.07 for one above.
    e->transform().SetLocalPosition({at.x, std::fabs(at.y) * (s->isDown ? -1.0f : 1.0f), at.z});
  }
  if (engine::SpriteRenderer* c = containerRenderer.Get()) {
    bool release = emojiPositioning == EmojiPositioning::spitRelease;
    c->SetEnabled(!release);
    c->sprite = s->isThink ? thinkSprite : saySprite;
    c->flipX = !s->isRight;
    c->flipY = s->isDown;
  }
  // An earlier release may have shrunk the content to nothing.
  if (engine::GameObject* inner = content.Get()) inner->transform().SetLocalScale(1);

  transform().SetLocalScale(0);
  if (emojiPositioning == EmojiPositioning::spitRelease)
    engine::Tween::Scale(transform(), RELEASE_SIZE, releaseSizeTime);
  else
    engine::Tween::Scale(transform(), 1, scaleTime).SetEase(engine::Ease::OutBack);
  StartSequence(DelayedActionsCr());
}

engine::Sequence EmojiContainer::DelayedActionsCr() {
  co_await engine::NextFrame{};
  if (_sequence) Audio::Event(EmojiSoundCodes::Name(_sequence->soundCode));
  // The release shrinks its content, so the pop of the root keeps playing meanwhile.
  if (_emojiPositioning == EmojiPositioning::spitRelease)
    if (engine::GameObject* inner = content.Get())
      engine::Tween::Scale(inner->transform(), 0, releaseFadeTime).SetEase(releaseFade);
  // The hold of 2.2 seconds set by the template outlasts the 1.6 second release fade, so a
  // released emoji has vanished before Close removes it.
  co_await engine::WaitSeconds{holdTime};
  if (_emojiPositioning != EmojiPositioning::start) Close();
}

void EmojiContainer::HandleStartSpawnAnimation() {
  if (_isClosing || !_sequence) return;
  // A start bubble with the receiver's sequence (a level without a shooter's) goes too, or it
  // would stay for good.
  if (_sequence->isPreLevel || _emojiPositioning == EmojiPositioning::start) StartSequence(CloseAfterSpitCr());
}

engine::Sequence EmojiContainer::CloseAfterSpitCr() {
  co_await engine::WaitSeconds{spawnWaitTime};
  Close();
}

void EmojiContainer::Close() {
  // The timer and the spawn event can both lead here; the first call wins.
  if (_isClosing) return;
  _isClosing = true;
  if (_emojiPositioning == EmojiPositioning::start) {
    // Without a shooter or mouth the bubble shrinks where it is. The template gives move and
    // shrink the same 0.25 seconds, so it vanishes on arrival.
    MullooperController* shooter = _creator.Get();  // a start bubble is made by the shooter
    if (StartPosition* mouth = shooter ? shooter->startPosition.Get() : nullptr)
      engine::Tween::Move(transform(), mouth->transform().position(), moveToSpitTime).SetEase(moveToSpitEase);
  }
  // The object may be gone before the tween ends, so the callback looks it up again.
  engine::Ref<engine::GameObject> self(&gameObject());
  engine::Tween::Scale(transform(), 0, scaleDownTime).SetEase(scaleDownEase).OnComplete([self] {
    if (engine::GameObject* g = self.Get()) engine::Destroy(g);
  });
}
