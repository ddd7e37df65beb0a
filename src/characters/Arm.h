#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
}
class IK;

// Draws the arm of an IK as one smooth line: shoulder, elbow and the hand carried yOffset past
// the hand along the forearm, rounded through the elbow with smoothness points a bone.
class Arm : public engine::Behaviour {
 public:
  int smoothness = 5;
  float yOffset = 0;

  // The curve's points of the current pose, world units (what the line draws).
  const std::vector<engine::Vector3>& curve() const { return _curve; }
  // Into out (its room is kept, so the frame loop allocates nothing once it has grown).
  static void Smooth(const engine::Vector3 (&points)[3], int smoothness, std::vector<engine::Vector3>& out);

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::LineRenderer> _lineRenderer;
  engine::Ref<IK> _ik;
  engine::Vector3 _points[3];
  std::vector<engine::Vector3> _curve;
};
