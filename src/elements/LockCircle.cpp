/*
 * Moves a glyph in its parent's local space at constant speed, choosing a new heading only while
 * it is outside moveRadius. Start picks the first direction, and Update steers, steps and then
 * emits sparkles.
 */
#include "elements/LockCircle.h"

#include "effects/LockParticles.h"
#include "elements/ElementColors.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "level/SBlock.h"

void LockCircle::Awake() {
  if (SBlock* block = sBlock.Get())
    _onReady = BlockEventHook(*block, block->OnSectionReady, [this] {
      if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->color = ElementColors::Lock();
    });
}

void LockCircle::OnDestroy() { _onReady.Reset(); }

void LockCircle::Start() {
  engine::Vector2 direction = engine::Random::insideUnitCircle().normalized();
  // A random point at the exact centre has no direction, and the glyph would never start moving.
  if (direction.sqrMagnitude() == 0) direction = engine::Vector2::up();
  _velocity = direction * startSpeed;
}

void LockCircle::Update() {
  const float dt = engine::Time::deltaTime;
  engine::Vector2 local = transform().localPosition();
  if (local.magnitude() > moveRadius) {
    // The vector back to the middle, turned by a random part of angleChange. From (0.2, 0) with a
    // radius of 0.16 it starts as (-0.2, 0); normalizing then keeps the speed independent of the
    // distance.
    engine::Vector2 home = engine::Vector2::Rotate(-local, angleChange * engine::Random::value());
    _velocity = home.normalized() * startSpeed;
  }
  engine::Vector2 next = local + _velocity * dt;
  transform().SetLocalPosition({next.x, next.y, transform().localPosition().z});

  _particleTimer += dt;
  if (_particleTimer > particleFreq) {
    if (LockParticles* sparkles = LockParticles::instance) {
      engine::Vector2 at = transform().position();
      sparkles->Emit(1, at + engine::Random::insideUnitCircle() * emissionDiameter, ElementColors::Lock());
    }
    _particleTimer = 0;
  }
}
