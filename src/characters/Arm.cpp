/*
 * Turns an arm's three joints into a rounded line once a frame. LateUpdate gathers shoulder, elbow
 * and extended hand, Smooth runs two Catmull-Rom pieces through them, and the result goes to the
 * line in world space. With no IK, line, elbow or hand the frame is skipped and the curve stays as
 * it was.
 */
#include "characters/Arm.h"

#include <algorithm>

#include "characters/IK.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

using engine::Vector2;
using engine::Vector3;

void Arm::Awake() {
  _lineRenderer = engine::Ref<engine::LineRenderer>(gameObject().GetComponent<engine::LineRenderer>());
  _ik = engine::Ref<IK>(gameObject().GetComponent<IK>());
}

namespace {

// Catmull-Rom through the points, the ends mirrored so the curve starts and stops on them.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

}  // namespace

void Arm::Smooth(const Vector3 (&p)[3], int smoothness, std::vector<Vector3>& out) {
  const int steps = std::max(1, smoothness);
  const Vector3 before = p[0] * 2 - p[1], after = p[2] * 2 - p[1];
  out.clear();
  // Stops short of t = 1, because the second piece starts on the elbow and would double it. Five
  // steps give 5 + 6 = 11 points.
  for (int i = 0; i < steps; ++i) out.push_back(CatmullRom(before, p[0], p[1], p[2], static_cast<float>(i) / steps));
  for (int i = 0; i <= steps; ++i) out.push_back(CatmullRom(p[0], p[1], p[2], after, static_cast<float>(i) / steps));
}

void Arm::LateUpdate() {
  IK* ik = _ik.Get();
  engine::LineRenderer* line = _lineRenderer.Get();
  if (!ik || !line) return;
  engine::GameObject* elbow = ik->elbow.Get();
  engine::GameObject* hand = ik->hand.Get();
  if (!elbow || !hand) return;
  _points[0] = transform().position();
  _points[1] = elbow->transform().position();
  Vector3 h = hand->transform().position();
  Vector2 along = Vector2(h) - Vector2(_points[1]);
  float length = along.magnitude();
  // A hand lying on the elbow gives no direction, so the offset is dropped. Elbow (0, 0), hand (3,
  // 4) and yOffset 1 put the end at (3.6, 4.8).
  Vector2 unit = length > 0 ? along * (1 / length) : Vector2{0, 0};
  _points[2] = {h.x + unit.x * yOffset, h.y + unit.y * yOffset, h.z};
  Smooth(_points, smoothness, _curve);
  line->useWorldSpace = true;
  line->SetPositions(_curve);
}
