#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class LineRenderer;
}

// A three-point line of spit behind the bubble: the head at the bubble, the tail lagging behind,
// the middle halfway (or at the wall the bubble last hit, until the tail catches up).
class BubbleTrail : public engine::Behaviour {
 public:
  static constexpr float LERP_SPEED = 0.2f;        // tail follow factor per physics step, flying
  static constexpr float SLIDE_LERP_SPEED = 0.1f;  // the same while stuck
  static constexpr float SNAP_DISTANCE = 6;        // further than this, the tail jumps
  static constexpr float BEND_DONE = 0.1f;         // the bend is gone once the tail is this close

  float lerpSpeed = LERP_SPEED;
  float slideLerpSpeed = SLIDE_LERP_SPEED;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  const std::array<engine::Vector2, 3>& points() const { return _points; }

 private:
  void ResetTrail();
  void Bend();
  void Follow();
  void Show();

  engine::LineRenderer* _line = nullptr;
  std::array<engine::Vector2, 3> _points{};
  engine::Vector2 _tail;
  bool _hasBend = false;
  engine::Vector2 _bendPosition;
  engine::Subscription _onShot, _onEndAir, _onBounce, _onHide, _onSpawn, _onHitWall, _onCorner, _onAfterMove;
};
