/*
 * Turns a list of points into one draw item of triangles. Draw takes the points from WorldPoints,
 * drops repeats, and works out how far along the line each one lies as a fraction from 0 to 1.
 * That fraction sets the width, the colour and the texture's u, so it must be known before any
 * vertex is made. Vertex pairs are then joined into quads, and an open line may get round caps.
 * Fewer than two distinct points add nothing to the list.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"

namespace engine {

namespace {
// Mitres longer than this many half-widths are cut to a bevel.
constexpr float MITER_LIMIT = 3.0f;
}  // namespace

void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<size_t>(std::max(0, count))); }

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    LogError("LineRenderer position index out of range", this);
    return {};
  }
  return _positions[index];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    LogError("LineRenderer position index out of range", this);
    return;
  }
  _positions[index] = position;
}

std::vector<Vector2> LineRenderer::WorldPoints() const {
  std::vector<Vector2> pts;
  pts.reserve(_positions.size());
  if (useWorldSpace) {
    for (auto& p : _positions) pts.push_back(p);
  } else {
    Affine2D m = Affine2D::FromTransform(transform());
    for (auto& p : _positions) pts.push_back(m.Apply(p));
  }
  return pts;
}

void LineRenderer::Draw(DrawList& list) {
  std::vector<Vector2> raw = WorldPoints();
  // Repeated points have no direction; drop them.
  std::vector<Vector2> pts;
  for (auto& p : raw)
    if (pts.empty() || (p - pts.back()).sqrMagnitude() > 1e-12f) pts.push_back(p);
  // The same test across the join: a last point lying on the first would leave the closing segment
  // without a direction.
  if (loop && pts.size() > 2 && (pts.front() - pts.back()).sqrMagnitude() <= 1e-12f) pts.pop_back();
  size_t n = pts.size();
  if (n < 2) return;
  bool closed = loop && n > 2;

  // Fraction of the length at each point, for width and colour.
  std::vector<float> t(n + 1, 0.0f);
  float total = 0;
  // A closed line takes one step more, back to point 0. Corners (0,0), (3,0), (3,4) have sides 3,
  // 4 and 5, so t becomes 0, 0.25, 0.58 and 1.
  for (size_t i = 1; i <= n; ++i) {
    if (i == n && !closed) break;
    total += Vector2::Distance(pts[i - 1], pts[i % n]);
    t[i] = total;
  }
  for (auto& v : t) v = total > 0 ? v / total : 0;
  auto widthAt = [&](float f) {
    return std::max(0.0f, Mathf::LerpUnclamped(startWidth, endWidth, f) * widthMultiplier);
  };
  auto colorAt = [&](float f) { return Color::Lerp(startColor, endColor, f); };

  size_t segments = closed ? n : n - 1;
  auto dir = [&](size_t s) { return (pts[(s + 1) % n] - pts[s]).normalized(); };

  DrawItem item;
  item.texture = texture;
  item.blend = blend;
  auto& V = item.vertices;
  auto& I = item.indices;

  // Two vertices per point (left, right of the direction of travel); a closed line repeats its
  // first point at the end so the colour and texture can wrap.
  size_t count = closed ? n + 1 : n;
  for (size_t i = 0; i < count; ++i) {
    size_t p = i % n;
    float f = t[i];
    float half = widthAt(f) * 0.5f;
    Vector2 normal;
    float scale = 1;
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    if (hasPrev && hasNext) {
      Vector2 dIn = dir((p + n - 1) % n), dOut = dir(p % n);
      if (!closed && i + 1 == n) dOut = dIn;
      Vector2 nIn = Vector2::Perpendicular(dIn), nOut = Vector2::Perpendicular(dOut);
      Vector2 miter = (nIn + nOut).normalized();
      if (miter.sqrMagnitude() < 0.5f) {
        normal = nIn;  // the line turns straight back
      } else {
        normal = miter;
        // A mitre must be longer than the half-width for the edges to stay parallel to the
        // segments. At a right angle the dot product is 0.707 and the scale 1.41; below a third,
        // the limit of 3 holds.
        scale = std::min(MITER_LIMIT, 1.0f / std::max(1e-3f, Vector2::Dot(miter, nIn)));
      }
    } else {
      normal = Vector2::Perpendicular(hasNext ? dir(p) : dir((p + n - 1) % n));
    }
    Vector2 off = normal * (half * scale);
    Color c = colorAt(f);
    V.push_back({pts[p] + off, {f, 0}, c});
    V.push_back({pts[p] - off, {f, 1}, c});
  }
  for (size_t s = 0; s < segments; ++s) {
    // Point s owns vertices 2s and 2s + 1, so segment 1 gets the triangles 2, 3, 5 and 2, 5, 4.
    // Caps are added afterwards to keep this numbering.
    auto a = static_cast<std::uint32_t>(s * 2);
    I.insert(I.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  if (!closed && numCapVertices > 0) {
    // Half discs at both ends, fanned from the end points.
    for (int end = 0; end < 2; ++end) {
      size_t p = end == 0 ? 0 : n - 1;
      // Points outward, away from the line, at either end.
      Vector2 d = end == 0 ? -dir(0) : dir(n - 2);
      float f = end == 0 ? 0.0f : 1.0f;
      float half = widthAt(f) * 0.5f;
      Color c = colorAt(f);
      auto center = static_cast<std::uint32_t>(V.size());
      V.push_back({pts[p], {f, 0.5f}, c});
      Vector2 side = Vector2::Perpendicular(d);
      int steps = numCapVertices + 1;
      // Sweeps half a turn from one side through d to the other. One cap vertex gives angles 0, 90
      // and 180 degrees.
      for (int k = 0; k <= steps; ++k) {
        float ang = PI * k / steps;
        Vector2 o = side * std::cos(ang) * half + d * std::sin(ang) * half;
        V.push_back({pts[p] + o, {f, 0.5f}, c});
        // Rim point k sits at center + 1 + k, so this joins the previous rim point to the new one.
        if (k > 0) I.insert(I.end(), {center, center + k, center + k + 1});
      }
    }
  }
  list.Add(std::move(item));
}

}  // namespace engine
