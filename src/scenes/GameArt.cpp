/*
 * Computes the pictures pixel by pixel. A shape is written as the distance in pixels from its
 * edge, Coverage turns that into an alpha that fades over one pixel, and Shape samples it into a
 * white sprite. Multiplying by one minus a coverage cuts a hole, which is how the rings are made.
 * The gradient and the soap bubble need colours, so they fill their own buffers. Sprites are held
 * in function statics: the first call draws, later ones return the same picture.
 */
#include "scenes/GameArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/render/ProceduralSprites.h"

using namespace engine;

namespace {

// Coverage of a pixel whose centre is d pixels outside a shape's edge (negative: inside).
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// A size × size picture whose pixels are white with the alpha the function gives at the pixel's
// centre (coordinates from the middle, y up).
SpritePtr Shape(int size, float pixelsPerUnit, const std::function<float(float x, float y)>& alpha,
                Vector2 pivot = {0.5f, 0.5f}, int height = 0) {
  int w = size, h = height > 0 ? height : size;
  // Everything starts at 255, so the loop has only the alpha byte to write and the colour stays
  // white.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Samples at pixel centres: at width 256 x runs from -127.5 to 127.5. The y term is flipped
      // because row 0 is the top.
      float a = alpha(x + 0.5f - w * 0.5f, h * 0.5f - (y + 0.5f));
      rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
  return ProceduralSprites::FromPixels(w, h, rgba, pixelsPerUnit, pivot);
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace

SpritePtr GameArt::HoleSprite() {
  // Inverted coverage: alpha 0 at the centre, one half at radius 250 and 1 beyond, out to the
  // corners.
  static SpritePtr s = Shape(512, 512, [](float x, float y) { return 1 - Coverage(Length(x, y) - 250); });
  return s;
}

SpritePtr GameArt::RingFrameSprite() {
  static SpritePtr s = Shape(256, 100, [](float x, float y) {
    float r = Length(x, y);
    // The band from radius 92 to 124 reaches 4 pixels past the solid ring (96 to 120) on both
    // sides, so it still shows as a border when that ring is full.
    return 0.28f * Coverage(r - 124) * (1 - Coverage(r - 92));
  });
  return s;
}

SpritePtr GameArt::RingSprite() {
  static SpritePtr s = Shape(256, 100, [](float x, float y) {
    float r = Length(x, y);
    return Coverage(r - 120) * (1 - Coverage(r - 96));
  });
  return s;
}

SpritePtr GameArt::BlobSprite() {
  static SpritePtr s = Shape(256, 100, [](float x, float y) {
    float a = std::atan2(y, x);
    // The wave counts 3 and 5 are whole numbers, so the outline closes without a step where atan2
    // jumps from pi to -pi.
    float edge = 120 * (1 + 0.045f * std::sin(3 * a) + 0.03f * std::sin(5 * a + 1.3f));
    return Coverage(Length(x, y) - edge);
  });
  return s;
}

SpritePtr GameArt::LineSprite() {
  // 24 × 192 pixels; the caps are half circles.
  static SpritePtr s = Shape(
      24, 100,
      [](float x, float y) {
        float r = 12, halfLength = 96 - r;
        // Distance to a line segment: within 84 pixels of the middle only x counts, giving
        // straight sides; beyond that dy grows and rounds the caps.
        float dy = std::max(0.0f, std::fabs(y) - halfLength);
        return Coverage(Length(x, dy) - r);
      },
      {0.5f, 0}, 192);
  return s;
}

SpritePtr GameArt::Gradient(Color top, Color bottom) {
  static std::map<std::vector<float>, SpritePtr> cache;
  // A new colour pair inserts an empty entry, which is filled through this reference. Entries are
  // never removed, so colours that change every frame would add a picture each time.
  auto& s = cache[{top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b, bottom.a}];
  if (s) return s;
  constexpr int W = 4, H = 256;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(W) * H * 4);
  for (int y = 0; y < H; ++y) {
    // Dividing by H - 1 makes row 0 exactly the top colour and row 255 exactly the bottom one.
    Color32 c = Color32::From(Color::Lerp(top, bottom, y / float(H - 1)));
    for (int x = 0; x < W; ++x) {
      size_t i = (static_cast<size_t>(y) * W + x) * 4;
      rgba[i] = c.r;
      rgba[i + 1] = c.g;
      rgba[i + 2] = c.b;
      rgba[i + 3] = c.a;
    }
  }
  s = ProceduralSprites::FromPixels(W, H, rgba, 100);
  return s;
}

SpritePtr GameArt::BubbleSprite() {
  // A soap bubble: clear in the middle, denser and bluer towards the rim, two glints.
  static SpritePtr s = [] {
    constexpr int N = 256;
    constexpr float R = 120;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(N) * N * 4);
    const Color inner = Color::FromRGB(0xD6F0FF), rim = Color::FromRGB(0x4FA3E8), shine = Color::white();
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        float px = x + 0.5f - N * 0.5f, py = N * 0.5f - (y + 0.5f);
        float r = Length(px, py);
        // 0 up to 66 pixels from the centre and 1 at the rim, 120; at 93 it is 0.5. The next line
        // smooths both ends of this ramp.
        float t = std::clamp((r - 0.55f * R) / (0.45f * R), 0.0f, 1.0f);
        float edge = t * t * (3 - 2 * t);
        float glint = std::min(1.0f, Coverage(Length(px + 44, py - 48) - 20) + Coverage(Length(px + 14, py - 78) - 8) +
                                         0.7f * Coverage(Length(px - 62, py + 58) - 9));
        Color c = Color::Lerp(Color::Lerp(inner, rim, edge), shine, glint);
        // The body goes from 0.45 in the middle to 1 at the rim, and a glint raises it where it is
        // stronger. Neither exceeds 1, so the byte below needs no clamp.
        float alpha = Coverage(r - R) * std::max(0.45f + 0.55f * edge, glint);
        Color32 out = Color32::From(c);
        size_t i = (static_cast<size_t>(y) * N + x) * 4;
        rgba[i] = out.r;
        rgba[i + 1] = out.g;
        rgba[i + 2] = out.b;
        rgba[i + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
      }
    return ProceduralSprites::FromPixels(N, N, rgba, 100);
  }();
  return s;
}

SpritePtr GameArt::SpeechBubbleSprite() {
  static SpritePtr s = Shape(256, 100, [](float x, float y) {
    float body = Coverage(Length(x, y + 10) - 104);
    // The tail: a small disc below the body, towards the left.
    float tail = Coverage(Length(x + 70, y + 104) - 22);
    // The larger value joins the overlapping discs without adding their alphas past 1.
    return std::max(body, tail);
  });
  return s;
}
