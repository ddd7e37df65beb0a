/*
 * Carries one shot from hiding to impact. Awake leaves the object inactive with its collider off,
 * and Fire must come after the impulse because it takes the heading from the body's velocity. In
 * flight, Update sets both the collider and the sprite's stretch from the current speed, while
 * FixedUpdate keeps the latest velocity for the collision handler, which aims the burst with it
 * and then retires the object.
 */
#include "elements/Projectile.h"

#include <cmath>

#include "effects/BubbleParticles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "level/SimplePool.h"
#include "platform/Audio.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The tag may sit on the collider's own object or on the body that owns it, so both are checked.
bool IsBubble(const engine::Collision2D& collision) {
  if (!collision.collider) return false;
  if (collision.collider->gameObject().CompareTag("Bubble")) return true;
  engine::Rigidbody2D* body = collision.collider->attachedRigidbody();
  return body && body->gameObject().CompareTag("Bubble");
}

}  // namespace

void Projectile::Awake() {
  _rb = GetComponent<engine::Rigidbody2D>();
  _collider = GetComponent<engine::Collider2D>();
  // Off until it flies: Update turns it on once it moves.
  if (_collider) _collider->SetEnabled(false);
  gameObject().SetActive(false);
}

void Projectile::ApplyImpulse(engine::Rigidbody2D& body, Vector2 impulse) {
  // A body without mass counts as mass 1: an impulse of 6 adds 6, while on mass 2 it adds 3.
  float mass = body.mass() > 0 ? body.mass() : 1.0f;
  body.SetVelocity(body.velocity() + impulse / mass);
}

void Projectile::Fire() {
  if (_rb) {
    Vector2 v = _rb->velocity();
    // A zero velocity has no direction, so the rotation is left alone.
    if (v.sqrMagnitude() > 0) transform().SetUp(v);
  }
  if (spriteRenderer)
    engine::Tween::PunchScale(spriteRenderer->transform(), {jumpSquashAmountX, jumpSquashAmountY, 0},
                              jumpSquashDuration, SQUASH_VIBRATO, SQUASH_ELASTICITY);
}

void Projectile::FixedUpdate() {
  // By the time a collision is reported the solver may have changed the velocity, so the incoming
  // one is kept here.
  if (_rb) _velocityBeforeCollision = _rb->velocity();
}

void Projectile::Update() {
  Vector2 v = _rb ? _rb->velocity() : Vector2::zero();
  // At rest in the barrel it must not hit anything.
  if (_collider) _collider->SetEnabled(std::fabs(v.x) + std::fabs(v.y) > 0);
  if (!spriteRenderer) return;
  engine::Transform& sprite = spriteRenderer->transform();
  float speed = v.magnitude();
  Vector3 target{speed * airVelocityStretchX + 1, speed * airVelocityStretchY + 1, 1};
  // A running tween, such as the punch from Fire, must not be mixed with the speed stretch.
  if (engine::Tween::IsTweening(&transform()) || engine::Tween::IsTweening(&sprite)) target = Vector3::one();
  // Covers half the remaining gap each frame: from 1 towards 1.4 it goes 1.2, 1.3, 1.35.
  sprite.SetLocalScale(Vector3::Lerp(sprite.localScale(), target, 0.5f));
}

void Projectile::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // Another contact may still arrive after the first has retired the shot; it must not burst
  // twice.
  if (!gameObject().activeInHierarchy()) return;
  Audio::Switch("switch_surface", IsBubble(collision) ? "spit" : "wall", &gameObject());
  Audio::Event("e_spit_fire_hit", &gameObject());
  if (BubbleParticles* burst = BubbleParticles::instance) {
    Vector3 p = transform().position();
    burst->Emit(IMPACT_PARTICLES, {p.x, p.y}, BubbleParticles::FanRotation(_velocityBeforeCollision), particleSpeed,
                IMPACT_SPREAD);
  }
  if (_collider) _collider->SetEnabled(false);
  // Pooled shots go back to their pool; a cannon's own shot just hides until it is grown again.
  if (GetComponent<PoolMember>()) SimplePool::Despawn(&gameObject());
  else gameObject().SetActive(false);
}
