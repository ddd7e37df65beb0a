/*
 * Fires pooled projectiles at the bubble, one per cool-down, and takes back those still flying
 * when the cannon is disabled. Update spawns a shot, aims it, moves it to the muzzle, gives it its
 * impulse and only then calls Fire. The cannon keeps Refs to its shots, since they can be
 * destroyed or pooled without its knowledge.
 */
#include "elements/AimedCannon.h"

#include <cmath>

#include "bubble/Bubble.h"
#include "elements/Projectile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/SimplePool.h"

using engine::Vector2;
using engine::Vector3;

Vector2 AimedCannon::Aim(Vector2 toTarget) {
  Vector2 aim = toTarget.normalized();
  float dominance = std::fabs(aim.x) - std::fabs(aim.y);
  if (dominance > AXIS_SNAP) return {engine::Mathf::Sign(aim.x), 0};
  if (dominance < -AXIS_SNAP) return {0, engine::Mathf::Sign(aim.y)};
  return aim;
}

void AimedCannon::Awake() {
  if (!projectilePrefab) return;
  // Tops up the pool rather than adding a fixed number: with one shot available it makes one more,
  // with two or more none.
  int missing = PRELOAD_SHOTS - SimplePool::AvailableCount(*projectilePrefab);
  if (missing > 0) SimplePool::Preload(*projectilePrefab, nullptr, missing);
}

void AimedCannon::Update() {
  if (engine::Time::time - _lastShootTime <= coolDown) return;
  if (!projectilePrefab) return;
  // 1
  Vector3 at = transform().position();
  engine::GameObject* shot = SimplePool::Spawn(*projectilePrefab, at, 0);
  // Leaving here does not start the cool-down, so the next frame tries again.
  if (!shot) return;
  // A fresh clone hides itself when it wakes; a shot taken from the pool is woken here.
  shot->SetActive(true);
  // 2
  Vector2 bubble = Bubble::instance ? Bubble::instance->position() : Vector2{at.x, at.y + 1};
  Vector2 aim = Aim(bubble - Vector2{at.x, at.y});
  // With the bubble exactly on the cannon there is no direction, so the shot follows the turret's
  // own up axis.
  if (aim == Vector2::zero()) aim = transform().up();
  shot->transform().SetPosition({at.x + aim.x * muzzleDistance, at.y + aim.y * muzzleDistance, at.z});
  if (engine::GameObject* b = barrel.Get()) b->transform().SetUp(aim);
  // 3
  if (auto* body = shot->GetComponent<engine::Rigidbody2D>()) {
    // A pooled body may still carry the speed of its last flight, which would add to the impulse.
    body->SetVelocity(Vector2::zero());
    Projectile::ApplyImpulse(*body, aim * force);
  }
  if (auto* projectile = shot->GetComponent<Projectile>()) projectile->Fire();
  _lastShootTime = engine::Time::time;
  std::erase_if(_shots, [](const engine::Ref<engine::GameObject>& s) { return !s || SimplePool::IsInPool(s.Get()); });
  _shots.emplace_back(shot);
}

int AimedCannon::shotsInFlight() const {
  int n = 0;
  for (const auto& s : _shots)
    if (s && !SimplePool::IsInPool(s.Get())) ++n;
  return n;
}

void AimedCannon::OnDisable() {
  // Shots already back in the pool are passed over, so none is despawned twice.
  for (const auto& s : _shots)
    if (engine::GameObject* shot = s.Get(); shot && !SimplePool::IsInPool(shot)) SimplePool::Despawn(shot);
  _shots.clear();
}
