#pragma once
#include "engine/core/Math.h"

namespace engine {

// A primitive of the physics debug view, in world units, for a renderer to draw.
struct DebugShape {
  enum class Kind { line, circle };
  Kind kind = Kind::line;
  Vector2 a;         // line start, or circle centre
  Vector2 b;         // line end
  float radius = 0;  // circles only
  Color color;
};

}  // namespace engine
