#pragma once
#include <array>

#include "bubble/BubbleMaterial.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
class Transform;
}  // namespace engine

// A three-point line of spit behind the bubble: the head at the bubble, the tail (this object)
// lagging behind, the middle halfway, or at the wall the bubble last hit until the tail catches up.
// While the bubble holds a wall the line sinks into it a little and drips.
class BubbleTrail : public engine::Behaviour {
 public:
  static constexpr float LERP_SPEED = 0.2f;        // tail follow factor per physics step, flying
  static constexpr float BEND_LERP_SPEED = 0.15f;  // stuck to a plain wall, the tail going round the bend
  static constexpr float SLIDE_LERP_SPEED = 0.1f;  // stuck to a plain wall, straight
  static constexpr float SNAP_DISTANCE = 6;        // further than this, the tail jumps
  static constexpr float BEND_DONE = 0.1f;         // the bend is gone once the tail is this close
  static constexpr float DRIP_RATE = 2;            // drips per second while stuck

  float lerpSpeed = LERP_SPEED;
  float bendLerpSpeed = BEND_LERP_SPEED;
  float slideLerpSpeed = SLIDE_LERP_SPEED;
  float stickToWallness = 0;
  float frontStickToWallness = 0;
  float blinkTime = 0;
  engine::Transform* target = nullptr;  // the bubble's object; the bubble itself when unset
  engine::ParticleSystem* childParticleSystem = nullptr;
  engine::LineRenderer* trailOutline = nullptr;
  BubbleMaterial* trailMaterial = nullptr;     // tints both lines
  BubbleMaterial* particleMaterial = nullptr;  // tints the drips

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  const std::array<engine::Vector2, 3>& points() const { return _points; }
  bool hasBend() const { return _hasBend; }
  engine::Vector2 tail() const;

 private:
  void ResetTrail();
  void Bend();
  void Follow();
  void Show();
  void Blink();

  engine::LineRenderer* _lineRenderer = nullptr;
  std::array<engine::Vector2, 3> _points{};
  engine::Vector2 _tail;
  engine::Vector3 _targetPosition;
  bool _hasBend = false;
  engine::Vector2 _bendPosition;
  engine::Color _orgColor = engine::Color::white();
  engine::Color _orgEndColor = engine::Color::white();
  engine::Color _startColor = engine::Color::white();  // before the material's tint
  engine::Color _endColor = engine::Color::white();
  engine::Color _dripColor = engine::Color::white();
  engine::Subscription _onShot, _onEndAir, _onBounce, _onHide, _onSpawn, _onHitWall, _onCorner, _onAfterMove, _onRegain;
};
