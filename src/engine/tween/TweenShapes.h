#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SmallBlocks.h"

namespace engine {

// The waypoints of a punch or a shake: offsets from the start value, each reached at the end of
// its own segment; the last is always zero so the tween ends exactly where it started.
struct TweenShape {
  std::vector<Vector3, SmallBlockAllocator<Vector3>> offsets;
  std::vector<float, SmallBlockAllocator<float>> durations;  // sum to the tween's duration
};

// A punch swings out along direction and back, vibrato times a second, each swing smaller;
// elasticity (0..1) is how far the odd swings go past the start on the other side.
TweenShape MakePunchShape(Vector3 direction, float duration, int vibrato, float elasticity);

// A shake jumps in random directions (changing by up to randomness degrees from the opposite of
// the last one), vibrato times a second; with fadeOut the jumps shrink and lengthen towards the
// end. vectorBased keeps each axis within its own strength (strength.x alone otherwise).
// Draws from engine::Random.
TweenShape MakeShakeShape(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                          bool vectorBased);

}  // namespace engine
