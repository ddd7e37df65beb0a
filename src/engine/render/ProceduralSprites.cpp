/*
 * Builds sprites by filling an image in memory, wrapping it in a texture and choosing the pixels
 * per unit that give the sprite its world size. Rounded rectangles and circles share DrawShape,
 * which turns each pixel's distance to the outline into coverage. The soft dot uses a radial
 * fall-off instead, and the solid colour and raw pixel sprites need no shape at all. Unusable
 * input to DrawShape or FromPixels is logged and gives null, so callers must check.
 */
#include "engine/render/ProceduralSprites.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"

namespace engine {

namespace {

constexpr int MAX_SIDE = 4096;

// Never less than one pixel, so a tiny size still gives a valid image.
int Pixels(float units, float ppu) { return std::clamp(static_cast<int>(std::lround(units * ppu)), 1, MAX_SIDE); }

// Signed distance (pixels) from p to a rounded rectangle centred at the origin, negative inside.
float RoundedRectDistance(float px, float py, float halfW, float halfH, float r) {
  // With half sizes 10 and r 4, the point (10, 0) has qx 4 and qy -6, giving 4 + 0 - 4 = 0, on the
  // edge; the centre gives 0 - 6 - 4 = -10.
  float qx = std::fabs(px) - (halfW - r), qy = std::fabs(py) - (halfH - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

SpritePtr DrawShape(Vector2 size, float radius, const ShapeStyle& style, const char* name) {
  float ppu = std::max(1.0f, style.pixelsPerUnit) * std::max(0.01f, SpriteCache::resolutionFactor);
  // Written as a negated comparison so that NaN is refused too.
  if (!(size.x > 0) || !(size.y > 0)) {
    LogError(std::string("A ") + name + " sprite needs a positive size");
    return nullptr;
  }
  int w = Pixels(size.x, ppu), h = Pixels(size.y, ppu);
  float halfW = w * 0.5f, halfH = h * 0.5f;
  float r = std::clamp(radius * ppu, 0.0f, std::min(halfW, halfH));
  float outline = std::clamp(style.outlineWidth * ppu, 0.0f, std::min(halfW, halfH));
  bool hasOutline = outline > 0 && style.outline.a > 0;
  Color edge = hasOutline ? style.outline : style.fill;
  // Pixels outside the shape keep the edge's colour at zero alpha, so bilinear filtering does not
  // mix another colour into the rim.
  Color32 bleed = Color32::From(edge);
  bleed.a = 0;
  Image img(w, h, bleed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float d = RoundedRectDistance(x + 0.5f - halfW, y + 0.5f - halfH, halfW, halfH, r);
      // Coverage falls from 1 to 0 across one pixel centred on the edge: d = -0.5 gives 1, 0 gives
      // 0.5 and 0.5 gives 0.
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage <= 0) continue;
      Color c = style.fill;
      // The same one-pixel ramp, moved inwards: with an outline of 3 pixels, d = -2.5 is still all
      // outline and d = -3.5 is all fill.
      if (hasOutline) c = Color::Lerp(style.outline, style.fill, std::clamp(0.5f - (d + outline), 0.0f, 1.0f));
      c.a *= coverage;
      img.SetPixel(x, y, Color32::From(c));
    }
  auto texture = Texture::Create(std::move(img), FilterMode::bilinear, name);
  // Wide enough for both the corner and the outline, so neither is stretched when the sprite is
  // sliced.
  float border = std::ceil(std::max(r, outline));
  return Sprite::Create(texture, {}, style.pivot, ppu, {border, border, border, border}, name);
}

}  // namespace

SpritePtr ProceduralSprites::FromPixels(int width, int height, const std::vector<std::uint8_t>& rgba,
                                        float pixelsPerUnit, Vector2 pivot, FilterMode filter) {
  auto img = Image::FromRGBA(width, height, rgba);
  if (!img) {
    LogError("A sprite's pixel buffer does not match its width and height");
    return nullptr;
  }
  return Sprite::Create(Texture::Create(std::move(*img), filter, "pixels"), {}, pivot, pixelsPerUnit);
}

SpritePtr ProceduralSprites::SolidColor(Color color, Vector2 size, float pixelsPerUnit) {
  int w = Pixels(size.x, pixelsPerUnit), h = Pixels(size.y, pixelsPerUnit);
  Image img(w, h, Color32::From(color));
  // Derived from the rounded pixel count so the width stays exact: 0.3 units at 8 per unit gives 2
  // pixels, and 2 / 0.3 makes them 0.3 units wide again.
  return Sprite::Create(Texture::Create(std::move(img), FilterMode::bilinear, "solid"), {}, {0.5f, 0.5f},
                        w / std::max(size.x, 1e-6f));
}

SpritePtr ProceduralSprites::RoundedRectangle(Vector2 size, float radius, const ShapeStyle& style) {
  return DrawShape(size, radius, style, "roundedRectangle");
}

SpritePtr ProceduralSprites::Circle(float diameter, const ShapeStyle& style) {
  return DrawShape({diameter, diameter}, diameter * 0.5f, style, "circle");
}

SpritePtr ProceduralSprites::SoftDot(int pixels, Color color) {
  pixels = std::clamp(pixels, 2, MAX_SIDE);
  Color32 bleed = Color32::From(color);
  bleed.a = 0;
  Image img(pixels, pixels, bleed);
  float half = pixels * 0.5f;
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) {
      float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
      float r = std::sqrt(dx * dx + dy * dy);
      float t = std::clamp(1.0f - r, 0.0f, 1.0f);
      // Halfway to the rim t is 0.5 and a is 0.25 · 2 = 0.5; the corners beyond the rim have t = 0
      // and stay transparent.
      float a = t * t * (3 - 2 * t);  // smooth fall-off to the rim
      Color c = color;
      c.a *= a;
      img.SetPixel(x, y, Color32::From(c));
    }
  return Sprite::Create(Texture::Create(std::move(img), FilterMode::bilinear, "softDot"), {}, {0.5f, 0.5f},
                        static_cast<float>(pixels));
}

}  // namespace engine
