/*
 * Records the object's recent world positions and draws them through a LineRenderer. LateUpdate
 * drops expired points and adds one when the object has moved far enough, then Show hands the
 * whole queue to the line, as it also does after Clear and SetColors.
 */
#include "elements/GhostTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

void GhostTrail::Awake() {
  _line = GetComponent<engine::LineRenderer>();
  if (!_line) _line = gameObject().AddComponent<engine::LineRenderer>();
  _line->useWorldSpace = true;
  _line->numCapVertices = 4;
  Show();
}

void GhostTrail::OnDisable() { Clear(); }

void GhostTrail::Clear() {
  _points.clear();
  Show();
}

void GhostTrail::GetPositions(std::vector<engine::Vector3>& out) const {
  out.clear();
  // The queue is oldest first, so walking it backwards puts the head at the line's start.
  for (auto it = _points.rbegin(); it != _points.rend(); ++it) out.push_back(it->position);
}

void GhostTrail::SetColors(engine::Color start, engine::Color end) {
  startColor = start;
  endColor = end;
  Show();
}

void GhostTrail::LateUpdate() {
  float now = engine::Time::time;
  while (!_points.empty() && now - _points.front().time > time) _points.pop_front();
  engine::Vector3 here = transform().position();
  if (_points.empty() || (here - _points.back().position).magnitude() >= minVertexDistance)
    _points.push_back({here, now});
  Show();
}

void GhostTrail::Show() {
  // Clear or SetColors may come before Awake has set the line; Awake then shows the result.
  if (!_line) return;
  std::vector<engine::Vector3> positions;
  GetPositions(positions);
  _line->SetPositions(positions);
  _line->startColor = startColor;
  _line->endColor = endColor;
  _line->startWidth = startWidth;
  _line->endWidth = endWidth;
}
