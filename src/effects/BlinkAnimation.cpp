/*
 * Draws a ring that scales up while its line width follows a curve; each enable restarts both, and
 * the end of the width sequence despawns the object.
 */
#include "effects/BlinkAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"
#include "level/SimplePool.h"

void BlinkAnimation::Awake() {
  _lineRenderer = GetComponent<engine::LineRenderer>();
  if (!_lineRenderer || pointCount <= 0) return;
  _lineRenderer->useWorldSpace = false;
  _lineRenderer->SetPositionCount(pointCount);
  for (int i = 0; i < pointCount; ++i) {
    // 24 points give steps of 15 degrees on a unit circle in local space, so the transform's scale
    // sets the ring's size.
    float angle = 360.0f / static_cast<float>(pointCount) * static_cast<float>(i);
    _lineRenderer->SetPosition(i, engine::Vector3(engine::Vector2::Rotate(engine::Vector2::up(), angle)));
  }
}

void BlinkAnimation::OnEnable() {
  engine::Tween::Kill(&transform());
  transform().SetLocalScale(startScale);
  engine::Tween::Scale(transform(), endScale, scaleTime).SetEase(scaleEase);
  StartSequence(WidthCr());
}

engine::Sequence BlinkAnimation::WidthCr() {
  if (_lineRenderer) _lineRenderer->widthMultiplier = startWidth;
  float start = engine::Time::time;
  while (true) {
    float t = engine::Time::time - start;
    // Leaving before the division below keeps a widthTime of 0 from dividing by zero.
    if (t >= widthTime) break;
    if (_lineRenderer) _lineRenderer->widthMultiplier = startWidth * widthEase.Evaluate(t / widthTime);
    co_await engine::NextFrame{};
  }
  SimplePool::Despawn(&gameObject());
}
