#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

// A pooled square whose scale and offset follow curves over its lifetime, turned with the object;
// it leaves its parent and returns to the pool when done.
class SquareAmination : public engine::Behaviour {
 public:
  static constexpr float DEFAULT_LIFETIME = 1;

  float lifetime = DEFAULT_LIFETIME;
  engine::AnimationCurve xScale = engine::AnimationCurve::Constant(0, 1, 1);  // over 0..1
  engine::AnimationCurve yScale = engine::AnimationCurve::Constant(0, 1, 1);
  engine::AnimationCurve xPos = engine::AnimationCurve::Constant(0, 1, 0);
  engine::AnimationCurve yPos = engine::AnimationCurve::Constant(0, 1, 0);

  float time() const { return _time; }
  engine::Vector3 startPosition() const { return _startPosition; }

  void OnEnable() override;
  void Update() override;

 private:
  float _time = 0;
  engine::Vector3 _startPosition;
};
