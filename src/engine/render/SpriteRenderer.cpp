#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"

namespace engine {

Vector2 SpriteRenderer::localSize() const {
  if (!sprite) return {0, 0};
  return drawMode == SpriteDrawMode::sliced ? size : sprite->size();
}

std::array<Vector2, 4> SpriteRenderer::WorldCorners() const {
  Vector2 s = localSize();
  Vector2 pivot = sprite ? sprite->pivot() : Vector2{0.5f, 0.5f};
  Vector2 lo{-pivot.x * s.x, -pivot.y * s.y}, hi = lo + s;
  Affine2D m = Affine2D::FromTransform(transform());
  return {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
}

void SpriteRenderer::Draw(DrawList& list) {
  if (!sprite || !sprite->texture()) return;
  Vector2 s = localSize();
  if (s.x == 0 || s.y == 0) return;
  Vector2 pivot = sprite->pivot();
  float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
  Vector2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();  // uv0 is the top-left

  // Column and row stops in local units and texture coordinates; simple sprites have two.
  std::vector<float> xs{x0, x0 + s.x}, us{uv0.x, uv1.x};
  std::vector<float> ys{y0, y0 + s.y}, vs{uv1.y, uv0.y};  // bottom to top
  if (drawMode == SpriteDrawMode::sliced && !sprite->border().isZero()) {
    const SpriteBorder& b = sprite->border();
    float ppu = sprite->pixelsPerUnit();
    float tw = static_cast<float>(sprite->texture()->width()), th = static_cast<float>(sprite->texture()->height());
    // Borders shrink together when the size is smaller than both of them.
    float left = b.left / ppu, right = b.right / ppu, bottom = b.bottom / ppu, top = b.top / ppu;
    float kx = left + right > std::fabs(s.x) ? std::fabs(s.x) / (left + right) : 1.0f;
    float ky = bottom + top > std::fabs(s.y) ? std::fabs(s.y) / (bottom + top) : 1.0f;
    float sx = s.x < 0 ? -1.0f : 1.0f, sy = s.y < 0 ? -1.0f : 1.0f;
    xs = {x0, x0 + sx * left * kx, x0 + s.x - sx * right * kx, x0 + s.x};
    us = {uv0.x, uv0.x + b.left / tw, uv1.x - b.right / tw, uv1.x};
    ys = {y0, y0 + sy * bottom * ky, y0 + s.y - sy * top * ky, y0 + s.y};
    vs = {uv1.y, uv1.y - b.bottom / th, uv0.y + b.top / th, uv0.y};
  }
  float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
  Affine2D m = Affine2D::FromTransform(transform());
  DrawItem item;
  item.texture = sprite->texture();
  item.blend = blend;
  size_t cols = xs.size(), rows = ys.size();
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < cols; ++c)
      item.vertices.push_back({m.Apply({xs[c] * fx, ys[r] * fy}), {us[c], vs[r]}, color});
  for (size_t r = 0; r + 1 < rows; ++r)
    for (size_t c = 0; c + 1 < cols; ++c) {
      auto i = static_cast<std::uint32_t>(r * cols + c);
      auto up = static_cast<std::uint32_t>(i + cols);
      item.indices.insert(item.indices.end(), {i, i + 1, up + 1, i, up + 1, up});
    }
  list.Add(std::move(item));
}

}  // namespace engine
