/*
 * DrawTriangle walks the triangle's bounding box clipped to the picture, decides coverage with
 * Edge and TopLeft, weighs colours and uv by the same edge values, multiplies in a texel from
 * Sample and blends into the destination's bytes. Nothing is kept between calls except the
 * destination itself, so triangles must come in the order they are to be layered. Each layer is
 * rounded to 8 bits before the next reads it, so rounding errors can add up.
 */
#pragma once
// The plain way to draw a triangle: every pixel of its bounding box tested against the three
// edges, colours in floating point. Slow and obviously right; the software back end must draw
// what this draws (the same pixels, colours within a step or two of 8-bit rounding).
#include <algorithm>
#include <cmath>
#include <span>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace reference {

struct Rgbaf {
  float r, g, b, a;
};

inline Rgbaf Texel(const engine::Image& img, int x, int y) {
  // No bounds check here: callers clamp x and y first. The cast keeps the offset from overflowing
  // int on large images.
  const std::uint8_t* p = img.data() + (static_cast<size_t>(y) * img.width() + x) * 4;
  constexpr float k = 1.0f / 255.0f;
  return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
}

inline Rgbaf Sample(const engine::Image& img, engine::FilterMode filter, float u, float v) {
  int w = img.width(), h = img.height();
  if (filter == engine::FilterMode::point) {
    // The clamp matters at u = 1: with a width of 4 it gives 4, one past the last texel, and
    // becomes 3.
    int x = std::clamp(static_cast<int>(std::floor(u * w)), 0, w - 1);
    int y = std::clamp(static_cast<int>(std::floor(v * h)), 0, h - 1);
    return Texel(img, x, y);
  }
  // Texel centres lie at half positions, hence the shift. With two texels, u = 0.5 gives fx = 0.5:
  // texels 0 and 1 in equal parts.
  float fx = u * w - 0.5f, fy = v * h - 0.5f;
  float x0f = std::floor(fx), y0f = std::floor(fy);
  float tx = fx - x0f, ty = fy - y0f;
  // The two neighbours are clamped separately, so left of the first centre (x0f = -1) both become
  // texel 0 and its colour comes out unmixed.
  int x0 = std::clamp(static_cast<int>(x0f), 0, w - 1), x1 = std::clamp(static_cast<int>(x0f) + 1, 0, w - 1);
  int y0 = std::clamp(static_cast<int>(y0f), 0, h - 1), y1 = std::clamp(static_cast<int>(y0f) + 1, 0, h - 1);
  Rgbaf a = Texel(img, x0, y0), b = Texel(img, x1, y0), c = Texel(img, x0, y1), d = Texel(img, x1, y1);
  auto mix = [&](float p, float q, float r, float s) {
    return (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + s * tx) * ty;
  };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

// Twice the signed area of a, b and the point. With y growing downwards it is positive when the
// three run clockwise on screen.
inline float Edge(const engine::Vector2& a, const engine::Vector2& b, float px, float py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Expects the clockwise order DrawTriangle sets up, where a top edge runs right and a left edge
// runs up. Two triangles sharing an edge walk it in opposite directions, so just one of them
// claims a pixel centre lying on it.
inline bool TopLeft(const engine::Vector2& a, const engine::Vector2& b) {
  return (a.y == b.y && b.x > a.x) || b.y < a.y;
}

inline std::uint8_t ToByte(float v) {
  // Adding a half rounds to the nearest level: 0.5 becomes 127.5, then 128.
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline void DrawTriangle(engine::Image& dst, const engine::Image* texture, engine::FilterMode filter,
                         const engine::Vertex& v0, const engine::Vertex& v1, const engine::Vertex& v2,
                         engine::BlendMode blend) {
  const engine::Vertex* p[3] = {&v0, &v1, &v2};
  float area = Edge(v0.position, v1.position, v2.position.x, v2.position.y);
  // Written as a negated comparison so that a NaN area returns here too.
  if (!(std::fabs(area) > 1e-12f)) return;
  if (area < 0) {
    // Whole vertices are swapped, so colours and uv stay with their corners while the inside test
    // can rely on positive edge values.
    std::swap(p[1], p[2]);
    area = -area;
  }
  const engine::Vector2 &a = p[0]->position, &b = p[1]->position, &c = p[2]->position;
  int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  int maxX = std::min(dst.width() - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  int maxY = std::min(dst.height() - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  bool tl0 = TopLeft(b, c), tl1 = TopLeft(c, a), tl2 = TopLeft(a, b);
  float inv = 1.0f / area;
  for (int y = minY; y <= maxY; ++y) {
    float py = y + 0.5f;
    for (int x = minX; x <= maxX; ++x) {
      float px = x + 0.5f;
      float w0 = Edge(b, c, px, py), w1 = Edge(c, a, px, py), w2 = Edge(a, b, px, py);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
      // Each weight belongs to the corner opposite its edge. The third is taken from the other two
      // so that they add up to one.
      float l0 = w0 * inv, l1 = w1 * inv, l2 = 1.0f - l0 - l1;
      const engine::Color &c0 = p[0]->color, &c1 = p[1]->color, &c2 = p[2]->color;
      // One colour over the triangle is used as it is, without interpolation error.
      Rgbaf s{c0.r, c0.g, c0.b, c0.a};
      if (!(c0 == c1 && c1 == c2))
        s = {c0.r * l0 + c1.r * l1 + c2.r * l2, c0.g * l0 + c1.g * l1 + c2.g * l2,
             c0.b * l0 + c1.b * l1 + c2.b * l2, c0.a * l0 + c1.a * l1 + c2.a * l2};
      if (texture) {
        float u = p[0]->uv.x * l0 + p[1]->uv.x * l1 + p[2]->uv.x * l2;
        float v = p[0]->uv.y * l0 + p[1]->uv.y * l1 + p[2]->uv.y * l2;
        Rgbaf t = Sample(*texture, filter, u, v);
        s = {s.r * t.r, s.g * t.g, s.b * t.b, s.a * t.a};
      }
      s.a = std::clamp(s.a, 0.0f, 1.0f);
      if (s.a <= 0) continue;
      std::uint8_t* d = dst.data() + (static_cast<size_t>(y) * dst.width() + x) * 4;
      constexpr float k = 1.0f / 255.0f;
      float dr = d[0] * k, dg = d[1] * k, db = d[2] * k, da = d[3] * k;
      // Additive blending leaves the destination's alpha byte as it was; only the branch below
      // writes it.
      if (blend == engine::BlendMode::additive) {
        d[0] = ToByte(s.r * s.a + dr);
        d[1] = ToByte(s.g * s.a + dg);
        d[2] = ToByte(s.b * s.a + db);
      } else {
        float ia = 1.0f - s.a;
        d[0] = ToByte(s.r * s.a + dr * ia);
        d[1] = ToByte(s.g * s.a + dg * ia);
        d[2] = ToByte(s.b * s.a + db * ia);
        d[3] = ToByte(s.a + da * ia);
      }
    }
  }
}

}  // namespace reference
