#pragma once
// Exact query geometry on Box2D shapes, in the shape's own space. Box2D's distance and shape-cast
// routines treat polygons as rounded by a 0.01 skin; queries must not, so they go through these.
#include <box2d/box2d.h>

namespace engine::shape_geometry {

enum class CastOutcome { miss, overlapping, hit };

struct CastHit {
  float distance = 0;
  b2Vec2 point{0, 0};   // on the shape's surface
  b2Vec2 normal{0, 0};  // out of the shape, towards the caster
};

// Sweeps a circle of radius r (0 for a ray) from origin along the unit direction for at most
// maxDistance. `overlapping`: the circle touches or overlaps the shape at the start; the hit then
// holds the nearest surface point and the direction from it to the centre (against the direction
// when the centre is inside).
CastOutcome CastCircle(const b2Shape& shape, b2Vec2 origin, b2Vec2 dir, float maxDistance, float r, CastHit& out);

// Whether a circle touches or overlaps the shape (a gap of exactly 0 counts).
bool CircleOverlaps(const b2Shape& shape, b2Vec2 centre, float r);

}  // namespace engine::shape_geometry
