#pragma once
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { began, moved, stationary, ended, canceled };

// One finger as the frame sees it. Positions are screen pixels, origin bottom-left, y up.
struct Touch {
  int fingerId = -1;  // 0, 1, ...: the lowest id free when the finger went down, kept until it lifts
  Vector2 position;
  Vector2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::canceled;
  float pressure = 0;
};

}  // namespace engine
