#pragma once
#include <array>

#include "bubble/ShotTimeManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "level/BlockEventHook.h"

namespace engine {
class Animator;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine
class Projectile;
class SBlock;

// A cannon that fires its one projectile along its own up axis every shootTime seconds. After
// startNextShotTime the projectile is called back into the barrel, wherever it was, and grows there
// until the next shot.
class Cannon : public engine::Behaviour {
 public:
  static constexpr int MUZZLE_PARTICLES = 10;
  static constexpr int PUNCH_VIBRATO = 10;
  static constexpr float PUNCH_ELASTICITY = 1;

  // Template values.
  float shootTime = 2;
  float startNextShotTime = 0.1f;
  float shootForce = 1;
  TimeScaleResponse timeScaleResponse = TimeScaleResponse::regular;
  float maxGrowSize = 0.7f;
  float recoilAmount = 0, recoilDuration = 0.2f;
  float shootSquashAmountX = 0, shootSquashAmountY = 0, shootSquashDuration = 0.2f;
  engine::Ref<Projectile> projectileInChild;
  engine::Ref<engine::GameObject> projectileSpawn;
  engine::Animator* animator = nullptr;  // on the body, with the states "idle" and "shoot"
  std::array<engine::SpriteRenderer*, 2> sparks{};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The cycle starts again from 0 with the projectile hidden.
  void Reset();

  float timeSinceLastShot() const { return _timeSinceLastShot; }

 private:
  void Fire();
  engine::Sequence ShootCr();
  void SetSparks(engine::Color color);

  float _timeSinceLastShot = 0;
  engine::Rigidbody2D* _projectileBody = nullptr;
  SBlock* _sBlock = nullptr;
  BlockEventHook _onReset;
};
