/*
 * Runs a firing cycle on one clock, _timeSinceLastShot, and one reused projectile. Update calls
 * the projectile back once the clock passes startNextShotTime, grows it in the barrel, and calls
 * Fire when the clock passes shootTime; Fire launches it and sets the clock back to zero. A
 * section reset of the parent block restarts the cycle through Reset.
 */
#include "elements/Cannon.h"

#include "effects/ParticleManager.h"
#include "elements/Projectile.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "level/SBlock.h"
#include "platform/Audio.h"

using engine::Vector2;
using engine::Vector3;

void Cannon::Awake() {
  // Looked up once, so projectileInChild must be set before Awake; otherwise the body stays null
  // and no impulse is applied.
  if (Projectile* p = projectileInChild.Get()) _projectileBody = p->GetComponent<engine::Rigidbody2D>();
  _sBlock = GetComponentInParent<SBlock>();
}

void Cannon::OnEnable() {
  // The hook lasts only while the cannon is enabled; the Reset below makes up for a section reset
  // missed meanwhile.
  if (_sBlock) _onReset = BlockEventHook(*_sBlock, _sBlock->OnSectionReset, [this] { Reset(); });
  Reset();
}

void Cannon::OnDisable() { _onReset.Reset(); }

void Cannon::SetSparks(engine::Color color) {
  for (engine::SpriteRenderer* spark : sparks)
    if (spark) spark->color = color;
}

void Cannon::Reset() {
  SetSparks(engine::Color::clear());
  _timeSinceLastShot = 0;
  if (Projectile* p = projectileInChild.Get()) p->gameObject().SetActive(false);
  if (animator) animator->Play("idle");
}

void Cannon::Update() {
  Projectile* projectile = projectileInChild.Get();
  // 1: back in the barrel, growing towards the next shot.
  if (_timeSinceLastShot > startNextShotTime && projectile) {
    engine::GameObject& shot = projectile->gameObject();
    shot.transform().SetPosition(transform().position());
    shot.SetActive(true);
    if (!shot.activeSelf()) shot.SetActive(true);  // waking for the first time, it hid itself
    if (_projectileBody) _projectileBody->SetVelocity(Vector2::zero());
    // Called back mid-flight it rests in the base's own collider: it must not burst there.
    if (engine::Collider2D* c = projectile->collider()) c->SetEnabled(false);
    // With shootTime 2 and maxGrowSize 0.7, the scale is 0.455 at 1.3 s and nears 0.7 just before
    // the shot.
    shot.transform().SetLocalScale(maxGrowSize * _timeSinceLastShot / shootTime);
  }
  // 2
  _timeSinceLastShot += ShotTimeManager::DeltaTime(timeScaleResponse);
  if (_timeSinceLastShot <= shootTime) return;
  Fire();
}

void Cannon::Fire() {
  Projectile* projectile = projectileInChild.Get();
  Vector3 muzzle = projectileSpawn ? projectileSpawn->transform().position() : transform().position();
  // 1
  if (projectile) {
    projectile->transform().SetPosition(muzzle);
    projectile->transform().SetLocalScale(1);
  }
  // 2, 3
  StartSequence(ShootCr());
  if (animator) animator->Play("shoot");
  Audio::Event("e_spit_fire");
  // 4
  if (animator) {
    engine::Transform& body = animator->transform();
    // Completing rather than killing puts the body at its end pose, so the new punches start from
    // rest.
    engine::Tween::Complete(&body);  // punches must not stack on a half-done one
    engine::Tween::PunchPosition(body, {0, -recoilAmount, 0}, recoilDuration, PUNCH_VIBRATO, PUNCH_ELASTICITY);
    engine::Tween::PunchScale(body, {shootSquashAmountX, shootSquashAmountY, 0}, shootSquashDuration, PUNCH_VIBRATO,
                              PUNCH_ELASTICITY);
  }
  // 5
  if (_projectileBody) Projectile::ApplyImpulse(*_projectileBody, transform().up() * shootForce);
  // 6
  if (ParticleManager* puff = ParticleManager::instance)
    puff->EmitNoColor(MUZZLE_PARTICLES, {muzzle.x, muzzle.y}, 0, transform().rotation());
  // 7
  _timeSinceLastShot = 0;
  if (projectile) projectile->Fire();
}

engine::Sequence Cannon::ShootCr() {
  // Each colour holds for one frame, and the sparks end invisible, as Reset leaves them.
  SetSparks(engine::Color::black());
  co_await engine::NextFrame{};
  SetSparks(engine::Color::white());
  co_await engine::NextFrame{};
  SetSparks(engine::Color::clear());
}
