#include "bubble/BallisticPath.h"

#include "engine/physics/Physics2D.h"

using engine::Vector2;

BallisticPath BallisticPath::FromLaunch(Vector2 start, Vector2 impulse, float mass, float gravityY,
                                        float gravityScale) {
  BallisticPath p;
  p.x0 = start.x;
  p.y0 = start.y;
  Vector2 v = mass > 0 ? impulse / mass : Vector2{};
  p.x1 = v.x;
  p.y1 = v.y;
  p.y2 = gravityY * gravityScale * 0.5f;
  return p;
}

BallisticPath BallisticPath::FromLaunch(Vector2 start, Vector2 impulse, float mass, float gravityScale) {
  return FromLaunch(start, impulse, mass, engine::Physics2D::gravity().y, gravityScale);
}

engine::RaycastHit2D BallisticPath::SweepChord(Vector2 from, Vector2 to, float radius, int upMask, int downMask) {
  Vector2 d = to - from;
  float len = d.magnitude();
  if (d.y > 0) return engine::Physics2D::CircleCast(from, radius, d / len, len, upMask);
  // On the way down one-way planks stop the path only where they would hold the bubble: an arc
  // whose top poked into one from below falls back through it (and past the seams of its row), as
  // the flight does.
  if (len <= 0) return engine::Physics2D::CircleCastHeldByOneWay(from, radius, Vector2{0, -1}, 0, downMask);
  return engine::Physics2D::CircleCastHeldByOneWay(from, radius, d / len, len, downMask);
}

BallisticPath::CastResult BallisticPath::Cast(float timeStep, int count, float radius, int upMask, int downMask,
                                              float maxLength) const {
  CastResult r;
  r.endPoint = PointAt(0);
  Walk(timeStep, count, radius, upMask, downMask, [&](const Stretch& s) {
    r.endIndex = s.index;
    bool hitInReach = s.hit && s.lengthBefore + s.hit.distance < maxLength;
    if (hitInReach) {
      r.hit = true;
      r.hitInfo = s.hit;
      r.endPoint = s.from + s.direction * s.hit.distance;
      r.length = s.lengthBefore + s.hit.distance;
      return false;
    }
    float sum = s.lengthBefore + s.length;
    if (sum > maxLength || s.hit) {
      // The allowed length ran out first: end exactly at maxLength.
      r.endPoint = s.to - s.direction * (sum - maxLength);
      r.length = maxLength;
      return false;
    }
    r.endPoint = s.to;
    r.length = sum;
    return true;
  });
  return r;
}
