/*
 * Drives a chasing ghost that is moved between its block's origin and a far parking spot. While
 * the component is enabled, Bubble and WinZone events call SpawnMe and DespawnMe; FixedUpdate
 * blends _direction towards the bubble and moves the transform. Both jumps go through PlaceLocal
 * and clear the trail, which would otherwise stretch across the level.
 */
#include "elements/Enemy.h"

#include "bubble/Bubble.h"
#include "effects/LonelynessParticles.h"
#include "elements/GhostTrail.h"
#include "elements/WinZone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/SBlock.h"
#include "platform/Audio.h"

using engine::Vector2;
using engine::Vector3;

void Enemy::Awake() {
  _sBlock = GetComponentInParent<SBlock>();
  _trailRenderer = GetComponentInChildren<GhostTrail>(true);
  // Only the capacity matters: GetPositions clears the vector before filling it.
  _positions.resize(INITIAL_POSITIONS);
  PlaceLocal(PARKED);
}

void Enemy::OnEnable() {
  _onSpawn = engine::Subscription(Bubble::OnSpawn, [this] { SpawnMe(); });
  _onDie = engine::Subscription(Bubble::OnDie, [this] { DespawnMe(); });
  _onWin = engine::Subscription(WinZone::OnPreWinLevel, [this] { DespawnMe(); });
}

void Enemy::OnDisable() {
  _onSpawn.Reset();
  _onDie.Reset();
  _onWin.Reset();
}

bool Enemy::isParked() const { return transform().localPosition() == PARKED; }

void Enemy::PlaceLocal(Vector3 local) {
  transform().SetLocalPosition(local);
  // A jump, not a sweep through the level.
  if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    // The body takes a world position, so it is read back after the local move.
    Vector3 p = transform().position();
    body->SetPosition({p.x, p.y});
  }
}

void Enemy::SpawnMe() {
  // 1
  PlaceLocal(Vector3::zero());
  _direction = Vector2::zero();
  // 2
  Audio::Event("e_ghost_spawn");
  if (_trailRenderer) _trailRenderer->Clear();
  Vector3 p = transform().position();
  if (LonelynessParticles::instance)
    LonelynessParticles::instance->Emit(SPAWN_PARTICLES, {p.x, p.y}, engine::Color::black());
  // 3
  StartSequence(HideJumpCr());
}

engine::Sequence Enemy::HideJumpCr() {
  GhostTrail* trail = _trailRenderer;
  if (!trail) co_return;
  engine::Color start = trail->startColor, end = trail->endColor;
  // Both ends stay clear for one frame; points gathered meanwhile are dropped before the saved
  // colours return.
  trail->SetColors(_clearGradient, _clearGradient);
  co_await engine::NextFrame{};
  trail->Clear();
  trail->SetColors(start, end);
}

void Enemy::DespawnMe() {
  // 1
  PlaceLocal(PARKED);
  _direction = Vector2::zero();
  // 2: the trail dissolves into particles.
  if (_trailRenderer) {
    if (static_cast<int>(_positions.capacity()) < _trailRenderer->positionCount())
      _positions.reserve(static_cast<size_t>(_trailRenderer->positionCount() + 10));
    // The points must be copied out before the Clear below. Every second one emits a particle: 7
    // points give four, from indices 0, 2, 4 and 6.
    _trailRenderer->GetPositions(_positions);
    if (LonelynessParticles* dust = LonelynessParticles::instance)
      for (size_t i = 0; i < _positions.size(); i += 2) dust->Emit(1, {_positions[i].x, _positions[i].y}, engine::Color::black());
    // 3
    _trailRenderer->Clear();
  }
}

void Enemy::FixedUpdate() {
  Bubble* bubble = Bubble::instance;
  if (bubble && bubble->isHidden()) return;
  Vector3 p3 = transform().position();
  Vector2 at{p3.x, p3.y};

  // 4 (first: the wail keeps the ghost's own clock too)
  float dt = ShotTimeManager::DeltaTime(timeScaleResponse);
  // At speed 1.6, a step of 0.25 s moves the ghost 0.016 units instead of 0.4.
  if (dt > LONG_FRAME) dt = LONG_FRAME_STEP;

  // 1: glance off what lies ahead.
  if (_direction.sqrMagnitude() > 0) {
    Vector2 ahead = _direction.normalized();
    if (engine::RaycastHit2D hit = engine::Physics2D::Raycast(at + ahead * lookStart, ahead, lookDistance, avoidLayer))
      _direction = Vector2::Reflect(_direction, hit.normal);
  }

  // 2
  Vector2 target = _direction;
  // Without a living bubble the target stays the current heading, so the blend below changes
  // nothing.
  if (bubble && !bubble->isDead()) {
    Vector2 toBubble = bubble->position() - at;
    target = toBubble;
    if (toBubble.magnitude() < screamDistance) {
      _timeCloseToSpit += dt;
      if (_timeCloseToSpit > screamTime) {
        _timeCloseToSpit = 0;
        Audio::Event("e_ghost_close");
      }
    } else {
      _timeCloseToSpit = 99;  // the first moment within range wails at once
    }
  }

  // 3, 5
  _direction = Vector2::LerpUnclamped(_direction, target, lerpSpeed);
  // Only the heading's direction counts here, not its length. From rest with the bubble at (3, 4)
  // and lerpSpeed 0.04, the heading becomes (0.12, 0.16) and normalizes to (0.6, 0.8): full speed
  // from the first step.
  Vector2 step = _direction.normalized() * (speed * dt);
  transform().Translate({step.x, step.y, 0});
}
