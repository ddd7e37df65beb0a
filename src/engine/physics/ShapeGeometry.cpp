/*
 * Answers circle-cast and circle-overlap queries against one circle or polygon, working on its
 * exact outline. The two public functions switch on the shape type; other types give a miss or no
 * overlap. A cast first tests for contact at the start and only then solves for the first contact
 * along dir, because the ray-circle solver relies on an origin outside the circle. The result is
 * written only for overlapping or hit; a miss leaves it untouched.
 */
#include "engine/physics/ShapeGeometry.h"

#include <cmath>
#include <limits>

namespace engine::shape_geometry {

namespace {

struct Nearest {
  b2Vec2 point;
  float distanceSquared;
  bool inside;
};

// Projects p onto each edge, clamped to the segment, and keeps the closest result. A p exactly on
// a face still counts as inside. The point found is on the outline even when p is inside, so
// distanceSquared alone doesn't tell contact and callers test inside as well.
Nearest NearestOnPolygon(const b2PolygonShape& poly, b2Vec2 p) {
  bool inside = true;
  float best = std::numeric_limits<float>::max();
  b2Vec2 bestPoint = p;
  for (int i = 0; i < poly.m_count; ++i) {
    b2Vec2 a = poly.m_vertices[i];
    b2Vec2 b = poly.m_vertices[i + 1 < poly.m_count ? i + 1 : 0];
    if (b2Dot(poly.m_normals[i], p - a) > 0.0f) inside = false;
    b2Vec2 e = b - a;
    float ee = b2Dot(e, e);
    // An edge of zero length would divide by zero, so it stands for its first vertex.
    float u = ee > 0 ? b2Clamp(b2Dot(p - a, e) / ee, 0.0f, 1.0f) : 0.0f;
    b2Vec2 q = a + u * e;
    float d2 = b2DistanceSquared(p, q);
    if (d2 < best) {
      best = d2;
      bestPoint = q;
    }
  }
  return {bestPoint, best, inside};
}

// Smallest t >= 0 with |origin + t dir - centre| = radius, for an origin outside that circle.
bool RayCircle(b2Vec2 origin, b2Vec2 dir, b2Vec2 centre, float radius, float& t) {
  b2Vec2 s = origin - centre;
  float b = b2Dot(s, dir);
  float c = b2Dot(s, s) - radius * radius;
  if (b >= 0.0f) return false;  // heading away (the origin is outside)
  // With a unit dir the distance solves t² + 2bt + c = 0, and a negative disc means the line
  // passes the circle by. For origin (-5, 0), dir (1, 0) and radius 1 about the zero point: b =
  // -5, c = 24, disc = 1, so t = 24 / (5 + 1) = 4.
  float disc = b * b - c;
  if (disc < 0.0f) return false;
  // The stable form of -b - sqrt(disc): no cancellation when the circle is far.
  t = c / (-b + std::sqrt(disc));
  return t >= 0.0f;
}

CastOutcome CastAgainstCircle(const b2CircleShape& circle, b2Vec2 origin, b2Vec2 dir, float maxDistance, float r,
                              CastHit& out) {
  float reach = circle.m_radius + r;
  b2Vec2 s = origin - circle.m_p;
  float d2 = b2Dot(s, s);
  if (d2 <= reach * reach) {
    float len = std::sqrt(d2);
    out.distance = 0;
    // At the centre itself there is no direction to scale, so the normal opposes the cast.
    out.normal = len > b2_epsilon ? (1.0f / len) * s : -dir;
    // An origin within the circle proper is reported as the contact point; one in the ring between
    // m_radius and reach is moved to the surface.
    out.point = len > circle.m_radius ? circle.m_p + circle.m_radius * out.normal : origin;
    return CastOutcome::overlapping;
  }
  float t;
  if (!RayCircle(origin, dir, circle.m_p, reach, t) || t > maxDistance) return CastOutcome::miss;
  b2Vec2 centre = origin + t * dir;
  b2Vec2 n = centre - circle.m_p;
  n.Normalize();
  out.distance = t;
  out.normal = n;
  out.point = circle.m_p + circle.m_radius * n;
  return CastOutcome::hit;
}

CastOutcome CastAgainstPolygon(const b2PolygonShape& poly, b2Vec2 origin, b2Vec2 dir, float maxDistance, float r,
                               CastHit& out) {
  Nearest near = NearestOnPolygon(poly, origin);
  if (near.inside || near.distanceSquared <= r * r) {
    out.distance = 0;
    if (near.inside) {
      out.normal = -dir;
      out.point = origin;
    } else {
      b2Vec2 n = origin - near.point;
      float len = n.Normalize();
      // Normalize returns the length from before; when that is near zero, n is no usable
      // direction.
      out.normal = len > b2_epsilon ? n : -dir;
      out.point = near.point;
    }
    return CastOutcome::overlapping;
  }
  // First contact with the polygon grown by r: its faces pushed out by r, and circles at the corners.
  float best = std::numeric_limits<float>::infinity();
  b2Vec2 bestNormal{0, 0}, bestPoint{0, 0};
  for (int i = 0; i < poly.m_count; ++i) {
    b2Vec2 a = poly.m_vertices[i];
    b2Vec2 b = poly.m_vertices[i + 1 < poly.m_count ? i + 1 : 0];
    b2Vec2 n = poly.m_normals[i];
    float denom = b2Dot(n, dir);
    // Only a face whose normal opposes dir can be entered from outside.
    if (denom < 0.0f) {
      // For a face at x = -1 with normal (-1, 0), origin x -5, dir (1, 0) and r 0.5, t = (0.5 - 4)
      // / -1 = 3.5: the centre stops half a unit short of the face.
      float t = (r - b2Dot(n, origin - a)) / denom;
      if (t >= 0.0f && t < best) {
        b2Vec2 onFace = origin + t * dir - r * n;
        b2Vec2 e = b - a;
        float u = b2Dot(onFace - a, e);
        // u is left undivided and so compared with the squared edge length. Outside that range the
        // circle misses the flat part, and a corner circle may take the contact.
        if (u >= 0.0f && u <= b2Dot(e, e)) {
          best = t;
          bestNormal = n;
          bestPoint = onFace;
        }
      }
    }
    if (r > 0.0f) {
      float t;
      // The overlap test above has ruled out origins within r of a corner, as RayCircle requires.
      if (RayCircle(origin, dir, a, r, t) && t < best) {
        best = t;
        bestNormal = (1.0f / r) * (origin + t * dir - a);
        bestPoint = a;
      }
    }
  }
  if (!(best <= maxDistance)) return CastOutcome::miss;
  out.distance = best;
  out.normal = bestNormal;
  out.point = bestPoint;
  return CastOutcome::hit;
}

}  // namespace

CastOutcome CastCircle(const b2Shape& shape, b2Vec2 origin, b2Vec2 dir, float maxDistance, float r, CastHit& out) {
  switch (shape.GetType()) {
    case b2Shape::e_circle:
      return CastAgainstCircle(static_cast<const b2CircleShape&>(shape), origin, dir, maxDistance, r, out);
    case b2Shape::e_polygon:
      return CastAgainstPolygon(static_cast<const b2PolygonShape&>(shape), origin, dir, maxDistance, r, out);
    default:
      return CastOutcome::miss;
  }
}

bool CircleOverlaps(const b2Shape& shape, b2Vec2 centre, float r) {
  switch (shape.GetType()) {
    case b2Shape::e_circle: {
      const auto& c = static_cast<const b2CircleShape&>(shape);
      float reach = c.m_radius + r;
      return b2DistanceSquared(centre, c.m_p) <= reach * reach;
    }
    case b2Shape::e_polygon: {
      Nearest near = NearestOnPolygon(static_cast<const b2PolygonShape&>(shape), centre);
      return near.inside || near.distanceSquared <= r * r;
    }
    default:
      return false;
  }
}

}  // namespace engine::shape_geometry
