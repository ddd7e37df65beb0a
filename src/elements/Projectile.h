#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

// A deadly glob of spit: flies where its impulse sends it, stretched by its speed, and bursts on
// the first thing it touches.
class Projectile : public engine::Behaviour {
 public:
  static constexpr int IMPACT_PARTICLES = 10;
  static constexpr float IMPACT_SPREAD = 0.5f;
  static constexpr int SQUASH_VIBRATO = 10;
  static constexpr float SQUASH_ELASTICITY = 1;

  // Template values.
  float airVelocityStretchX = 0, airVelocityStretchY = 0;  // per unit of speed
  float jumpSquashAmountX = 0, jumpSquashAmountY = 0;
  float jumpSquashDuration = 0.2f;
  float particleSpeed = 1;
  engine::SpriteRenderer* spriteRenderer = nullptr;

  // Right after its impulse: points it along its flight and squashes it.
  void Fire();
  // An impulse as a change of velocity by impulse / mass. Box2D gives a dynamic body without
  // fixtures (a shot whose collider is off in the barrel, or one woken this frame) no mass, and
  // would drop a plain impulse.
  static void ApplyImpulse(engine::Rigidbody2D& body, engine::Vector2 impulse);

  engine::Rigidbody2D* rb() const { return _rb; }
  engine::Collider2D* collider() const { return _collider; }
  engine::Vector2 velocityBeforeCollision() const { return _velocityBeforeCollision; }

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  engine::Rigidbody2D* _rb = nullptr;
  engine::Collider2D* _collider = nullptr;
  engine::Vector2 _velocityBeforeCollision;
};
