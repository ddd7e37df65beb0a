#pragma once
#include <deque>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class LineRenderer;
}

// A fading line of the object's recent positions (a trail renderer): points live `time` seconds of
// game time; the line runs from the head (startColor, startWidth) to the oldest point.
class GhostTrail : public engine::Behaviour {
 public:
  float time = 0.5f;
  float minVertexDistance = 0.05f;
  float startWidth = 0.5f, endWidth = 0;
  engine::Color startColor = engine::Color::white(), endColor = engine::Color::clear();

  void Clear();
  int positionCount() const { return static_cast<int>(_points.size()); }
  // Newest first.
  void GetPositions(std::vector<engine::Vector3>& out) const;
  void SetColors(engine::Color start, engine::Color end);

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Show();

  struct Point {
    engine::Vector3 position;
    float time;
  };
  std::deque<Point> _points;  // oldest first
  engine::LineRenderer* _line = nullptr;
};
