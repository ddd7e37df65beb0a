#pragma once
#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

// The bubble's flight as a closed-form parabola. The path preview draws it, the shot locks it,
// and the flight is snapped onto it, so all three share this one piece of math:
//   x(t) = x0 + t * x1,  y(t) = y0 + t * y1 + t^2 * y2
// with (x0, y0) the start, (x1, y1) the launch velocity and y2 half the gravitational acceleration.
struct BallisticPath {
  float x0 = 0, x1 = 0;
  float y0 = 0, y1 = 0, y2 = 0;

  // The path of a body of this mass launched from start by impulse, under gravityY (the world
  // gravity's y, negative downwards) scaled by gravityScale.
  static BallisticPath FromLaunch(engine::Vector2 start, engine::Vector2 impulse, float mass, float gravityY,
                                  float gravityScale);
  // Same, with the world's current gravity.
  static BallisticPath FromLaunch(engine::Vector2 start, engine::Vector2 impulse, float mass, float gravityScale);

  engine::Vector2 start() const { return {x0, y0}; }
  engine::Vector2 launchVelocity() const { return {x1, y1}; }
  engine::Vector2 PointAt(float t) const { return {x0 + t * x1, y0 + t * y1 + t * t * y2}; }
  engine::Vector2 VelocityAt(float t) const { return {x1, y1 + 2.0f * t * y2}; }
  // y at horizontal position x. With x1 = 0 (a vertical launch) the division gives an infinite
  // or not-a-number result on purpose: callers treat a non-finite value as "no parabola here".
  float ExpectedY(float x) const {
    float u = (x - x0) / x1;
    return y0 + u * y1 + u * u * y2;
  }

  // One stretch of the walk: the chord from point i-1 to point i and what a circle swept along it met.
  struct Stretch {
    int index = 0;                // i, the point the stretch ends at (1..count-1)
    engine::Vector2 from, to;     // points i-1 and i
    engine::Vector2 direction;    // unit chord direction (zero for a zero-length chord)
    float length = 0;             // chord length
    float lengthBefore = 0;       // path length up to `from`
    engine::RaycastHit2D hit;     // the sweep against the rising or the falling mask
  };

  // Sweeps a circle along the chord from -> to: against upMask when the chord rises (to.y > from.y),
  // else against downMask (level and falling stretches), so one-way platforms only stop falls; on
  // those, one-way colliders count only as the physics lets them hold: met from above, not by a
  // circle that starts inside one.
  static engine::RaycastHit2D SweepChord(engine::Vector2 from, engine::Vector2 to, float radius, int upMask,
                                         int downMask);

  // Walks the points t = timeStep * i, i = 0..count-1, sweeping each chord as SweepChord does, and
  // hands every stretch to visit(const Stretch&) -> bool (false stops the walk). Allocates nothing.
  // Returns the index of the last stretch visited (0 when count < 2).
  template <typename Visitor>
  int Walk(float timeStep, int count, float radius, int upMask, int downMask, Visitor&& visit) const {
    float sum = 0;
    engine::Vector2 prev = PointAt(0);
    int last = 0;
    for (int i = 1; i < count; ++i) {
      Stretch s;
      s.index = i;
      s.from = prev;
      s.to = PointAt(timeStep * static_cast<float>(i));
      engine::Vector2 d = s.to - s.from;
      s.length = d.magnitude();
      s.direction = s.length > 0 ? d / s.length : engine::Vector2{};
      s.lengthBefore = sum;
      s.hit = SweepChord(s.from, s.to, radius, upMask, downMask);
      sum += s.length;
      prev = s.to;
      last = i;
      if (!visit(static_cast<const Stretch&>(s))) break;
    }
    return last;
  }

  // Where the walk first touches something or the length runs out.
  struct CastResult {
    bool hit = false;             // a sweep hit within maxLength
    engine::RaycastHit2D hitInfo; // that hit
    engine::Vector2 endPoint;     // the circle's centre on touching, or the point at exactly maxLength
    int endIndex = 0;             // the stretch it ended in (count-1 when the walk ran out of points)
    float length = 0;             // path length up to endPoint
  };
  // The common walk: stop at the first hit or when the path grows longer than maxLength.
  CastResult Cast(float timeStep, int count, float radius, int upMask, int downMask, float maxLength) const;
};
