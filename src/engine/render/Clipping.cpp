/*
 * Cuts each triangle by the polygon's edges in turn, keeping the part on the inner side, and
 * appends what is left as a fan of triangles. Vertices made on a cut are blended from the two ends
 * of the cut side. The output arrays are added to, not cleared, so a caller reusing them clears
 * them first. A polygon of fewer than three points yields nothing.
 */
#include "engine/render/Clipping.h"

#include <cmath>

namespace engine {

namespace {

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
  Vertex v;
  v.position = a.position + (b.position - a.position) * t;
  v.uv = a.uv + (b.uv - a.uv) * t;
  v.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
             a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
  return v;
}

}  // namespace

void ClipTriangles(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                   std::span<const Vector2> poly, std::vector<Vertex>& outVertices,
                   std::vector<std::uint32_t>& outIndices) {
  if (poly.size() < 3) return;
  float area = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2 &p = poly[i], &q = poly[(i + 1) % poly.size()];
    area += p.x * q.y - q.x * p.y;
  }
  // area is twice the signed area; its sign makes dist positive on the inner side for either
  // winding.
  float side = area >= 0 ? 1.0f : -1.0f;
  std::vector<Vertex> current, next;
  // Rounding down to a multiple of three leaves out an incomplete last triangle.
  size_t count = indices.empty() ? vertices.size() / 3 * 3 : indices.size() / 3 * 3;
  for (size_t t = 0; t < count; t += 3) {
    current.clear();
    for (size_t k = 0; k < 3; ++k) {
      size_t i = indices.empty() ? t + k : indices[t + k];
      // An index out of range drops its whole triangle through the size check below.
      if (i >= vertices.size()) break;
      current.push_back(vertices[i]);
    }
    if (current.size() != 3) continue;
    for (size_t e = 0; e < poly.size() && current.size() >= 3; ++e) {
      Vector2 a = poly[e], b = poly[(e + 1) % poly.size()];
      auto dist = [&](const Vertex& v) {
        return side * ((b.x - a.x) * (v.position.y - a.y) - (b.y - a.y) * (v.position.x - a.x));
      };
      next.clear();
      for (size_t i = 0; i < current.size(); ++i) {
        const Vertex& p = current[i];
        const Vertex& q = current[(i + 1) % current.size()];
        float dp = dist(p), dq = dist(q);
        if (dp >= 0) next.push_back(p);
        // The signs differ here, so the divisor can't be zero. With dp = 3 and dq = -1 the cut
        // lies at 3 / 4 of the way to q.
        if ((dp >= 0) != (dq >= 0)) next.push_back(Lerp(p, q, dp / (dp - dq)));
      }
      current.swap(next);
    }
    if (current.size() < 3) continue;
    auto base = static_cast<std::uint32_t>(outVertices.size());
    outVertices.insert(outVertices.end(), current.begin(), current.end());
    // A triangle cut by a convex polygon stays convex, so a fan from its first vertex covers it:
    // five corners give three triangles.
    for (std::uint32_t i = 1; i + 1 < current.size(); ++i)
      outIndices.insert(outIndices.end(), {base, base + i, base + i + 1});
  }
}

}  // namespace engine
