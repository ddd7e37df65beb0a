#pragma once
#include "engine/core/Object.h"

class RegisterTrajectory;

// Whether releasing the current aim launches the bubble.
enum class ShotType {
  notLegal = 0,
  normal = 1,
};

// What a path preview found out about the aimed shot.
struct PredictedShotInfo {
  ShotType shotType = ShotType::notLegal;
  // The path is very long or ends on something deadly.
  bool isDangerous = false;
  // The registering surface the path ends on (looked up only while a jump is left).
  engine::Ref<RegisterTrajectory> registerTrajectory;
};
