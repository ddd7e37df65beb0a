/*
 * Turns the bubble's events into changes of sprite, facing, offset and scale on this object. Awake
 * subscribes to them, and the handlers share two pieces of state: _scaleTween, the punch in
 * progress, and _bounceFrame, which carries a bounce over to the next AfterMove. Update computes
 * the breathing factor, and AfterMove blends it into the scale together with the stretch from
 * flight speed.
 */
#include "bubble/AnimateBubble2.h"

#include <cmath>

#include "bubble/Bubble.h"
#include "bubble/ShotManager.h"
#include "bubble/ShotTimeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "level/SimplePool.h"

using engine::Color;
using engine::GameObject;
using engine::Tween;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr int PUNCH_VIBRATO = 10;
constexpr float PUNCH_ELASTICITY = 1;
}  // namespace

void AnimateBubble2::Awake() {
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (_spriteRenderer) _orgColor = _spriteRenderer->color;
  if (secondarySpriteRenderer) _secondaryColor = secondarySpriteRenderer->color;
  _onSpawn = engine::Subscription(Bubble::OnSpawn, [this] { ResetLook(); });
  _onHide = engine::Subscription(Bubble::OnHideAway, [this] { ResetLook(); });
  _onShot = engine::Subscription(Bubble::OnStartShot, [this](Vector2 impulse) { Launch(impulse); });
  _onUnattach = engine::Subscription(Bubble::OnUnattach, [this] { InAir(); });
  _onEndAir = engine::Subscription(Bubble::OnEndAir, [this] { Land(); });
  _onHitWall = engine::Subscription(Bubble::OnHitWall, [this] { PlaceOnSurface(); });
  _onAttach = engine::Subscription(Bubble::OnAttach, [this] { PlaceOnSurface(); });
  _onAfterMove = engine::Subscription(Bubble::OnAfterMove, [this] { AfterMove(); });
  _onBounce = engine::Subscription(Bubble::OnBounce, [this](BubbleAxis n) { Bounce(n.ToVector()); });
  _onRegain = engine::Subscription(ShotManager::OnRegainShots, [this] { Regain(); });
  _onUseAll = engine::Subscription(ShotManager::OnUseAllShots, [this] {
    if (highlight) highlight->SetEnabled(false);
  });
  _onSlomo = engine::Subscription(ShotTimeManager::OnEnterSlomo, [this] { Blink(); });
}

void AnimateBubble2::Update() { _breatheScale = 1 + breatheAmount * std::sin(breatheFreq * engine::Time::time); }

void AnimateBubble2::LateUpdate() {
  // Multiplies the colour saved in Awake, not the current one, so the tint does not build up from
  // frame to frame.
  if (secondarySpriteRenderer && slimeMaterial) secondarySpriteRenderer->color = _secondaryColor * slimeMaterial->tintColor;
}

void AnimateBubble2::Show(const engine::SpritePtr& sprite) {
  if (!sprite) return;
  if (_spriteRenderer) _spriteRenderer->sprite = sprite;
  if (secondarySpriteRenderer) secondarySpriteRenderer->sprite = sprite;
}

// Turns the up axis to the surface normal and shifts against it: on a floor with normal (0, 1) and
// a stickToWallness of 0.1, the offset is (0, -0.1). Off a surface, rotation and offsets return to
// neutral, so it can be called in either state.
void AnimateBubble2::PlaceOnSurface() {
  Bubble* b = Bubble::instance;
  if (b && b->isAttached()) {
    Vector2 n = b->roundedAttachNormal().ToVector();
    transform().SetUp(n);
    transform().SetLocalPosition(Vector3(-n.x * stickToWallness, -n.y * stickToWallness, 0));
    if (secondarySpriteRenderer) secondarySpriteRenderer->transform().SetLocalPosition(Vector3(0, outlineStickToWallness, 0));
  } else {
    transform().SetUp(Vector2(0, 1));
    transform().SetLocalPosition(Vector3(0, 0, 0));
    if (secondarySpriteRenderer) secondarySpriteRenderer->transform().SetLocalPosition(Vector3(0, 0, 0));
  }
}

void AnimateBubble2::ResetLook() {
  Show(idleSprite);
  PlaceOnSurface();
}

void AnimateBubble2::InAir() {
  Show(jumpSprite);
  PlaceOnSurface();
}

void AnimateBubble2::Launch(Vector2 impulse) {
  InAir();
  if (GameObject* blink = _currentBlink.Get()) SimplePool::Despawn(blink);
  _currentBlink.Reset();
  // Finishes an earlier punch first, so the new one does not start from a half-squashed shape.
  _scaleTween.Complete();
  _scaleTween = Tween::PunchScale(transform(), Vector3(jumpSquashAmountX, jumpSquashAmountY, 0), jumpSquashDuration,
                                  PUNCH_VIBRATO, PUNCH_ELASTICITY);
  if (jumpIndicator && Bubble::instance) {
    // The indicator flies opposite to the shot: from a bubble at (2, 3) with impulse (0, 5) it
    // goes to (2, -2), shrinking to nothing on the way.
    Vector2 to = Bubble::instance->position() - impulse;
    Tween::Move(*jumpIndicator, Vector3(to.x, to.y, 0), INDICATOR_SHOT_TIME);
    Tween::Scale(*jumpIndicator, 0.0f, INDICATOR_SHOT_TIME);
  }
}

void AnimateBubble2::Land() {
  Show(groundSprite);
  PlaceOnSurface();
  transform().SetLocalScale(1.0f);
  if (Bubble::instance) Squash(Bubble::instance->roundedAttachNormal().ToVector(), landSquashDuration);
}

void AnimateBubble2::Squash(Vector2 normal, float duration) {
  _scaleTween.Complete();
  // Only the speed along the normal counts, taken from before the collision changed it. A velocity
  // of (3, -4) against normal (0, 1) gives 4, and sliding along the surface gives 0.
  float d = Bubble::instance ? std::fabs(Vector2::Dot(Bubble::instance->velocityBeforeCollision(), normal)) : 0;
  _scaleTween = Tween::PunchScale(transform(), Vector3(d * landSquashAmountX, d * landSquashAmountY, 0), duration,
                                  PUNCH_VIBRATO, PUNCH_ELASTICITY);
}

void AnimateBubble2::Bounce(Vector2 normal) {
  Bubble* b = Bubble::instance;
  if (b && b->isAttached()) {
    PlaceOnSurface();
    return;
  }
  Squash(normal, bounceSquashDuration);
  transform().SetUp(normal);
  // Makes the next AfterMove face the surface and not the new flight direction, so the squash
  // shows against the wall for that step.
  _bounceFrame = true;
}

// The velocity stretch is left out while a punch runs, so the two do not add up. The scale moves a
// tenth of the way per call: from 1 towards 1.5 it becomes 1.05.
void AnimateBubble2::AfterMove() {
  Bubble* b = Bubble::instance;
  if (!b) return;
  Vector3 target(1, 1, 1);
  if (b->isAttached() || _bounceFrame) {
    transform().SetUp(b->roundedAttachNormal().ToVector());
  } else {
    Vector2 v = b->rb() ? b->rb()->velocity() : Vector2();
    float speed = v.magnitude();
    if (speed > 0) transform().SetUp(v * (1 / speed));
    if (!_scaleTween.IsActive())
      target = Vector3(1 + speed * airVelocityStretchX, 1 + speed * airVelocityStretchY, 1);
  }
  transform().SetLocalScale(Vector3::Lerp(transform().localScale(), target * _breatheScale, SCALE_LERP));
  _bounceFrame = false;
}

// The fade from white ends on the colour saved in Awake, so regaining a jump in the middle of a
// blink still returns to the right one. The indicator's tweens are killed first, or a launch still
// in progress would go on moving and shrinking it.
void AnimateBubble2::Regain() {
  if (highlight) highlight->SetEnabled(true);
  if (_spriteRenderer) {
    engine::SpriteRenderer* r = _spriteRenderer;
    r->color = Color::white();
    Tween::To([r] { return r->color; }, [r](Color c) { r->color = c; }, _orgColor, blinkTime).SetTarget(r).SetUpdate(true);
  }
  if (jumpIndicator) {
    Tween::Kill(jumpIndicator);
    jumpIndicator->SetLocalPosition(Vector3(0, 0, 0));
    Tween::Scale(*jumpIndicator, INDICATOR_SCALE, INDICATOR_BACK_TIME).SetUpdate(true);
  }
}

void AnimateBubble2::Blink() {
  if (!blinkJuice) return;
  Vector3 at = transform().position();
  GameObject* blink = SimplePool::Spawn(*blinkJuice, at, 0);
  if (!blink) return;
  blink->transform().SetParent(&transform());
  // Remembered so that Launch can despawn the blink if the bubble leaves before it is over.
  _currentBlink = blink;
  Bubble* b = Bubble::instance;
  if (b && b->isAttached()) {
    // Moves the effect back out along the normal, cancelling the sinking that PlaceOnSurface gave
    // this object.
    Vector2 up = transform().up() * stickToWallness;
    blink->transform().SetPosition(Vector3(at.x + up.x, at.y + up.y, at.z));
  }
}
