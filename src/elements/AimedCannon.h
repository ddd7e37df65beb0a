#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
class Prefab;

// A turret that spits a fresh pooled projectile at the bubble after every cool-down of game time,
// straight along an axis unless the bubble is roughly diagonal from it. Shots fly until they hit
// something, or until the cannon's block goes back to the pool: they go with it, or they would fly
// on through the empty space the level left.
class AimedCannon : public engine::Behaviour {
 public:
  static constexpr float AXIS_SNAP = 0.8f;  // |x| - |y| of the aim beyond which it snaps to an axis
  static constexpr int PRELOAD_SHOTS = 2;   // ready in the pool, so no shot is made mid-play

  // Template values.
  const Prefab* projectilePrefab = nullptr;
  float coolDown = 2;  // seconds of game time
  float force = 1;     // impulse per shot
  // The shot leaves this far out from the centre along the aim, clear of the turret's own collider.
  float muzzleDistance = 0;
  engine::Ref<engine::GameObject> barrel;  // turned to each shot's aim

  // The unit aim from a direction: an axis when one component clearly dominates.
  static engine::Vector2 Aim(engine::Vector2 toTarget);

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  float lastShootTime() const { return _lastShootTime; }
  // Shots of this cannon still flying; the latest one.
  int shotsInFlight() const;
  engine::GameObject* lastShot() const { return _shots.empty() ? nullptr : _shots.back().Get(); }

 private:
  float _lastShootTime = 0;
  std::vector<engine::Ref<engine::GameObject>> _shots;
};
