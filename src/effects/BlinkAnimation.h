#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Ease.h"

namespace engine {
class LineRenderer;
}

// A pooled ring that grows and thins out, then returns itself to the pool. Every time it is taken
// from the pool it starts over from startScale and startWidth.
class BlinkAnimation : public engine::Behaviour {
 public:
  float startWidth = 1;
  engine::AnimationCurve widthEase = engine::AnimationCurve::Linear(0, 1, 1, 0);  // over 0..1
  float widthTime = 0.3f;
  float startScale = 0;
  float endScale = 1;
  engine::Ease scaleEase = engine::Ease::OutQuad;
  float scaleTime = 0.3f;
  int pointCount = 24;
  // Carried with the template; the ring's look comes from the fields above.
  float endWidth = 0;
  float radius = 1;

  engine::LineRenderer* lineRenderer() const { return _lineRenderer; }

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Sequence WidthCr();

  engine::LineRenderer* _lineRenderer = nullptr;
};
