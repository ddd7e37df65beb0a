#include "engine/render/SoftwareRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace engine {

namespace {

// The rasteriser walks each triangle row by row: the covered span of a row is found from the
// edges (and checked against the exact edge test, so coverage is the per-pixel test's), and the
// pixels of the span are shaded on packed 32-bit pixels (two channels at a time in one integer):
// texel fetch, tint, premultiplied blend. A span whose colour cannot change along it (a plain
// colour, or a gradient texture seen across its rows) is blended as one colour.

inline float Edge(const Vector2& a, const Vector2& b, float px, float py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// With the interior on the positive side in y-down pixels: a top edge runs rightwards, a left
// edge runs upwards.
inline bool TopLeft(const Vector2& a, const Vector2& b) { return (a.y == b.y && b.x > a.x) || b.y < a.y; }

inline std::uint32_t UnitToByte(float v) {
  return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Pixels in memory are bytes R, G, B, A: loaded as one little-endian integer, R is the low byte.
inline std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}
inline std::uint32_t LoadPixel(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void StorePixel(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

constexpr std::uint32_t LOW = 0x00FF00FF;

// p + (q − p)·t/256 on every channel, t in 0..256, rounded.
inline std::uint32_t Lerp(std::uint32_t p, std::uint32_t q, std::uint32_t t) {
  const std::uint32_t s = 256 - t;
  std::uint32_t rb = (((p & LOW) * s + (q & LOW) * t + 0x00800080) >> 8) & LOW;
  std::uint32_t ga = (((p >> 8) & LOW) * s + ((q >> 8) & LOW) * t + 0x00800080) & ~LOW;
  return rb | ga;
}

// A byte in 0..255 as a weight in 0..256.
inline std::uint32_t Weight(std::uint32_t v) { return v + (v >> 7); }

// Source over destination, straight alpha in, as src·a + dst·(1 − a); alpha a + da·(1 − a).
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t a = src >> 24;
  if (a == 255) return src;
  // With the source's alpha byte read as 255 the same mix gives a + da·(1 − a).
  return Lerp(dst, src | 0xFF000000u, Weight(a));
}

// x·y/255, rounded, for x, y in 0..255.
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
  std::uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// Every channel times its tint channel (bytes, 255 keeps it).
inline std::uint32_t Tint(std::uint32_t p, const std::uint32_t tint[4]) {
  return Pack(Mul255(p & 0xFF, tint[0]), Mul255((p >> 8) & 0xFF, tint[1]), Mul255((p >> 16) & 0xFF, tint[2]),
              Mul255(p >> 24, tint[3]));
}

// Destination plus source·a, each colour channel saturating; alpha stays.
inline std::uint32_t AddSaturated(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t a = src >> 24;
  std::uint32_t out = dst & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    std::uint32_t sum = ((dst >> shift) & 0xFF) + Mul255((src >> shift) & 0xFF, a);
    out |= std::min(sum, 255u) << shift;
  }
  return out;
}

// The texture as the span loop reads it.
struct Sampler {
  const std::uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  float fw = 0, fh = 0;
  bool rowsUniform = false;  // every row one colour: only v matters
  // Per texel, how far its colour runs on (BuildRunTables): rightwards, leftwards, down, up.
  const std::uint16_t* runs[4] = {};

  inline std::uint32_t Texel(int x, int y) const {
    return LoadPixel(pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4);
  }

  [[gnu::always_inline]] inline std::uint32_t Point(float u, float v) const {
    // Truncation is the floor here: negative coordinates clamp to the first texel either way.
    float fx = std::clamp(u * fw, 0.0f, fw - 1.0f), fy = std::clamp(v * fh, 0.0f, fh - 1.0f);
    return Texel(static_cast<int>(fx), static_cast<int>(fy));
  }

  // Straight-alpha filtering, as GPUs do; textures bleed their edge colours so this stays clean.
  [[gnu::always_inline]] inline std::uint32_t Bilinear(float u, float v) const {
    // Shifted by one so that the coordinate is positive and truncation floors it; beyond the
    // clamp both taps land on the edge texel anyway.
    float gx = std::clamp(u * fw + 0.5f, 0.0f, fw + 1.0f), gy = std::clamp(v * fh + 0.5f, 0.0f, fh + 1.0f);
    int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
    std::uint32_t tx = std::min(static_cast<std::uint32_t>((gx - static_cast<float>(ix)) * 256.0f + 0.5f), 256u);
    std::uint32_t ty = std::min(static_cast<std::uint32_t>((gy - static_cast<float>(iy)) * 256.0f + 0.5f), 256u);
    int x0 = std::clamp(ix - 1, 0, width - 1), x1 = std::min(ix, width - 1);
    int y0 = std::clamp(iy - 1, 0, height - 1), y1 = std::min(iy, height - 1);
    const std::uint32_t a = Texel(x0, y0), b = Texel(x1, y0), c = Texel(x0, y1), d = Texel(x1, y1);
    if (a == b && c == d) return a == c ? a : Lerp(a, c, ty);
    return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
  }

  // The same on 16.16 fixed-point texel coordinates, already scaled by the texture's size (and
  // for filtering shifted by half a texel, as above); out-of-range taps clamp to the edge.
  [[gnu::always_inline]] inline std::uint32_t PointFixed(std::int64_t gx, std::int64_t gy) const {
    int x = static_cast<int>(std::clamp<std::int64_t>(gx >> 16, 0, width - 1));
    int y = static_cast<int>(std::clamp<std::int64_t>(gy >> 16, 0, height - 1));
    return Texel(x, y);
  }
  [[gnu::always_inline]] inline std::uint32_t BilinearFixed(std::int64_t gx, std::int64_t gy) const {
    const std::int64_t ix = gx >> 16, iy = gy >> 16;
    // Weights rounded to 1/256 (256 is the second tap alone).
    const std::uint32_t tx = ((static_cast<std::uint32_t>(gx) & 0xFFFF) + 128) >> 8;
    const std::uint32_t ty = ((static_cast<std::uint32_t>(gy) & 0xFFFF) + 128) >> 8;
    int x0 = static_cast<int>(std::clamp<std::int64_t>(ix - 1, 0, width - 1));
    int x1 = static_cast<int>(std::clamp<std::int64_t>(ix, 0, width - 1));
    int y0 = static_cast<int>(std::clamp<std::int64_t>(iy - 1, 0, height - 1));
    int y1 = static_cast<int>(std::clamp<std::int64_t>(iy, 0, height - 1));
    const std::uint32_t a = Texel(x0, y0);
    if ((tx | ty) == 0) return a;  // on a texel's centre
    const std::uint32_t b = Texel(x1, y0), c = Texel(x0, y1), d = Texel(x1, y1);
    if (a == b && c == d) return a == c ? a : Lerp(a, c, ty);
    return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
  }

  // The colour of a row-uniform texture at v.
  inline std::uint32_t Rows(float v, bool filtered) const {
    if (!filtered) return Texel(0, static_cast<int>(std::clamp(v * fh, 0.0f, fh - 1.0f)));
    float gy = std::clamp(v * fh + 0.5f, 0.0f, fh + 1.0f);
    int iy = static_cast<int>(gy);
    std::uint32_t ty = std::min(static_cast<std::uint32_t>((gy - static_cast<float>(iy)) * 256.0f + 0.5f), 256u);
    return Lerp(Texel(0, std::clamp(iy - 1, 0, height - 1)), Texel(0, std::min(iy, height - 1)), ty);
  }
};

// A texel as far as filtering can tell: every fully transparent texel filters to nothing at all.
inline std::uint32_t RunKey(std::uint32_t p) { return (p >> 24) == 0 ? 0 : p; }

// For each texel, how many texels from it onwards (itself included) have its RunKey, capped, in
// four directions one after the other: rightwards, leftwards, down, up. Where a span's filter taps
// all fall in one run on both of their rows (or columns), the span is one colour.
void BuildRunTables(const Image& img, std::vector<std::uint16_t>& runs) {
  const size_t w = static_cast<size_t>(img.width()), h = static_cast<size_t>(img.height()), count = w * h;
  runs.resize(count * 4);
  std::vector<std::uint32_t> keys(count);
  for (size_t i = 0; i < count; ++i) keys[i] = RunKey(LoadPixel(img.data() + i * 4));
  std::uint16_t *right = runs.data(), *left = right + count, *down = left + count, *up = down + count;
  auto next = [](std::uint16_t run) { return static_cast<std::uint16_t>(run == 0xFFFF ? run : run + 1); };
  for (size_t y = 0; y < h; ++y) {
    const std::uint32_t* k = keys.data() + y * w;
    std::uint16_t *r = right + y * w, *l = left + y * w;
    r[w - 1] = 1;
    for (size_t x = w - 1; x-- > 0;) r[x] = k[x] == k[x + 1] ? next(r[x + 1]) : 1;
    l[0] = 1;
    for (size_t x = 1; x < w; ++x) l[x] = k[x] == k[x - 1] ? next(l[x - 1]) : 1;
  }
  // Columns a row at a time, from the row before (or after), so memory is read in order.
  std::fill(up, up + w, std::uint16_t{1});
  for (size_t y = 1; y < h; ++y) {
    const std::uint32_t *k = keys.data() + y * w, *kp = k - w;
    std::uint16_t *u = up + y * w, *up0 = u - w;
    for (size_t x = 0; x < w; ++x) u[x] = k[x] == kp[x] ? next(up0[x]) : 1;
  }
  std::fill(down + (h - 1) * w, down + count, std::uint16_t{1});
  for (size_t y = h - 1; y-- > 0;) {
    const std::uint32_t *k = keys.data() + y * w, *kn = k + w;
    std::uint16_t *dn = down + y * w, *dn1 = dn + w;
    for (size_t x = 0; x < w; ++x) dn[x] = k[x] == kn[x] ? next(dn1[x]) : 1;
  }
}

// Small textures whose rows are each one colour (vertical gradients) are common backdrops.
bool RowsUniform(const Image& img) {
  if (static_cast<long long>(img.width()) * img.height() > 16384) return false;
  for (int y = 0; y < img.height(); ++y) {
    const std::uint8_t* row = img.data() + static_cast<size_t>(y) * img.width() * 4;
    const std::uint32_t first = LoadPixel(row);
    for (int x = 1; x < img.width(); ++x)
      if (LoadPixel(row + x * 4) != first) return false;
  }
  return true;
}

enum class Fetch { none, point, bilinear };

struct SpanInput {
  const Sampler* tex;
  float u, du, v, dv;            // texture coordinates at the first pixel and their step
  std::uint32_t flatTint[4];     // bytes
  bool whiteTint;                // the flat tint changes nothing
  const float* col;              // interpolated colour at the first pixel (not flat)
  const float* dcol;
};

// One colour over a whole span.
template <BlendMode BLEND>
void FillSpan(std::uint32_t* d, int n, std::uint32_t src) {
  if ((src >> 24) == 0) return;
  if constexpr (BLEND == BlendMode::additive) {
    for (int i = 0; i < n; ++i) d[i] = AddSaturated(src, d[i]);
  } else if ((src >> 24) == 255) {
    std::fill(d, d + n, src);
  } else {
    // Over() with the source's share worked out once.
    const std::uint32_t t = Weight(src >> 24), keep = 256 - t, full = src | 0xFF000000u;
    const std::uint32_t rb = (full & LOW) * t + 0x00800080, ga = ((full >> 8) & LOW) * t + 0x00800080;
    for (int i = 0; i < n; ++i) {
      const std::uint32_t p = d[i];
      d[i] = ((((p & LOW) * keep + rb) >> 8) & LOW) | ((((p >> 8) & LOW) * keep + ga) & ~LOW);
    }
  }
}

// One row's span of n pixels of a triangle: the source colour of each pixel in [begin, end),
// blended over it. Everything is worked out from the whole span, so a part of it (a clip) comes
// out as the same pixels.
template <Fetch F, bool FLAT, BlendMode BLEND>
void ShadeSpan(std::uint8_t* first, int n, int begin, int end, const SpanInput& in) {
  auto* d = reinterpret_cast<std::uint32_t*>(first);
  // Texture coordinates step in fixed point when the span's ends are within reach of it (any
  // texture coordinate a real picture uses); else each pixel converts its own.
  std::int64_t gx = 0, gy = 0, dgx = 0, dgy = 0;
  bool fixed = false;
  if constexpr (F != Fetch::none) {
    const float shift = F == Fetch::bilinear ? 0.5f : 0.0f;
    const float fw = in.tex->fw, fh = in.tex->fh, last = static_cast<float>(n - 1);
    const float x0 = in.u * fw + shift, y0 = in.v * fh + shift;
    const float x1 = (in.u + in.du * last) * fw + shift, y1 = (in.v + in.dv * last) * fh + shift;
    constexpr float REACH = 8192;
    fixed = std::fabs(x0) < REACH && std::fabs(y0) < REACH && std::fabs(x1) < REACH && std::fabs(y1) < REACH;
    if (fixed) {
      gx = std::llround(static_cast<double>(x0) * 65536.0);
      gy = std::llround(static_cast<double>(y0) * 65536.0);
      dgx = std::llround(static_cast<double>(in.du) * fw * 65536.0);
      dgy = std::llround(static_cast<double>(in.dv) * fh * 65536.0);
    }
  }
  auto shade = [&](int x) __attribute__((always_inline)) {
    const float i = static_cast<float>(x);
    std::uint32_t s;
    if constexpr (F == Fetch::none) {
      s = 0xFFFFFFFFu;
    } else if constexpr (F == Fetch::point) {
      s = fixed ? in.tex->PointFixed(gx + dgx * x, gy + dgy * x) : in.tex->Point(in.u + in.du * i, in.v + in.dv * i);
    } else {
      s = fixed ? in.tex->BilinearFixed(gx + dgx * x, gy + dgy * x)
                : in.tex->Bilinear(in.u + in.du * i, in.v + in.dv * i);
    }
    if constexpr (FLAT) {
      if (!in.whiteTint) s = Tint(s, in.flatTint);
    } else {
      const float* c = in.col;
      const float* dc = in.dcol;
      const std::uint32_t tint[4] = {UnitToByte(c[0] + dc[0] * i), UnitToByte(c[1] + dc[1] * i),
                                     UnitToByte(c[2] + dc[2] * i), UnitToByte(c[3] + dc[3] * i)};
      s = Tint(s, tint);
    }
    if ((s >> 24) == 0) return;
    if constexpr (BLEND == BlendMode::additive)
      d[x] = AddSaturated(s, d[x]);
    else
      d[x] = Over(s, d[x]);
  };
  if constexpr (F != Fetch::none && FLAT) {
    // Along a texture row or column: stretches whose taps all lie in one run of one colour (a
    // panel's middle, a block's plain part, the clear space round a shape) are filled as one
    // colour or skipped, exactly as their pixels one by one would come out.
    const Sampler& t = *in.tex;
    if (fixed && (dgy == 0 || dgx == 0)) {
      constexpr bool BILINEAR = F == Fetch::bilinear;
      const bool alongX = dgy == 0;
      const std::int64_t g0 = alongX ? gx : gy, dg = alongX ? dgx : dgy, across = (alongX ? gy : gx) >> 16;
      const int length = alongX ? t.width : t.height, acrossLength = alongX ? t.height : t.width;
      const size_t step = alongX ? 1 : static_cast<size_t>(t.width), acrossStep = alongX ? static_cast<size_t>(t.width) : 1;
      const int c1 = static_cast<int>(std::clamp<std::int64_t>(across, 0, acrossLength - 1));
      const int c0 = BILINEAR ? static_cast<int>(std::clamp<std::int64_t>(across - 1, 0, acrossLength - 1)) : c1;
      const size_t base0 = static_cast<size_t>(c0) * acrossStep, base1 = static_cast<size_t>(c1) * acrossStep;
      const std::uint16_t* runs = t.runs[(alongX ? 0 : 2) + (dg < 0 ? 1 : 0)];
      const auto* texels = reinterpret_cast<const std::uint32_t*>(t.pixels);
      auto texel = [&](size_t i) { return RunKey(LoadPixel(reinterpret_cast<const std::uint8_t*>(texels + i))); };
      constexpr int MIN_RUN = 4;
      int x = begin;
      while (x < end) {
        const std::int64_t g = g0 + dg * x;
        const std::int64_t ia = g >> 16;
        // The tap the run starts from: the trailing one in the direction of travel.
        const int p = static_cast<int>(std::clamp<std::int64_t>(BILINEAR && dg >= 0 ? ia - 1 : ia, 0, length - 1));
        const size_t i0 = base0 + static_cast<size_t>(p) * step, i1 = base1 + static_cast<size_t>(p) * step;
        const std::uint32_t key = texel(i0);
        int m = 0;
        if (runs && key == texel(i1)) {
          const int run = std::min(runs[i0], runs[i1]);
          if (dg >= 0) {
            // The leading tap must stay at or before the run's last texel.
            const int last = p + run - 1;
            if (last >= length - 1) {
              m = end - x;
            } else {
              const std::int64_t limit = (static_cast<std::int64_t>(last) + 1) << 16;
              if (g < limit) m = static_cast<int>(std::min<std::int64_t>(dg == 0 ? end : (limit - 1 - g0) / dg + 1, end)) - x;
            }
          } else {
            // Backwards the leading tap is the lower one: it must stay at or after the run's first texel.
            const int start = p - run + 1;
            if (start <= 0) {
              m = end - x;
            } else {
              const std::int64_t limit = static_cast<std::int64_t>(BILINEAR ? start + 1 : start) << 16;
              if (g >= limit) m = static_cast<int>(std::min<std::int64_t>((g0 - limit) / -dg + 1, end)) - x;
            }
          }
        }
        if (m >= MIN_RUN) {
          if (key != 0) FillSpan<BLEND>(d + x, m, in.whiteTint ? key : Tint(key, in.flatTint));
          x += m;
          continue;
        }
        if (alongX && dg != 0 && (dg < 0 ? -dg : dg) < 0x8000) {
          // Magnified along the row: the pixels up to the next texel column share their four taps,
          // fetched once; only the horizontal weight changes. Same arithmetic as Bilinear.
          const std::int64_t group = dg > 0 ? (((ia + 1) << 16) - g + dg - 1) / dg : (g - (ia << 16)) / -dg + 1;
          const int count = static_cast<int>(std::min<std::int64_t>(group, end - x));
          const int xa = static_cast<int>(std::clamp<std::int64_t>(BILINEAR ? ia - 1 : ia, 0, length - 1));
          const int xb = static_cast<int>(std::clamp<std::int64_t>(ia, 0, length - 1));
          const std::uint32_t a = LoadPixel(reinterpret_cast<const std::uint8_t*>(texels + base0 + xa));
          const std::uint32_t b = LoadPixel(reinterpret_cast<const std::uint8_t*>(texels + base0 + xb));
          const std::uint32_t c = LoadPixel(reinterpret_cast<const std::uint8_t*>(texels + base1 + xa));
          const std::uint32_t e = LoadPixel(reinterpret_cast<const std::uint8_t*>(texels + base1 + xb));
          const std::uint32_t ty = ((static_cast<std::uint32_t>(gy) & 0xFFFF) + 128) >> 8;
          if (!BILINEAR || (a == b && c == e)) {
            std::uint32_t src = BILINEAR ? (a == c ? a : Lerp(a, c, ty)) : a;
            if (!in.whiteTint) src = Tint(src, in.flatTint);
            FillSpan<BLEND>(d + x, count, src);
          } else {
            for (const int stop = x + count; x < stop; ++x) {
              const std::uint32_t tx = ((static_cast<std::uint32_t>(g0 + dg * x) & 0xFFFF) + 128) >> 8;
              std::uint32_t src = (tx | ty) == 0 ? a : Lerp(Lerp(a, b, tx), Lerp(c, e, tx), ty);
              if (!in.whiteTint) src = Tint(src, in.flatTint);
              if ((src >> 24) == 0) continue;
              if constexpr (BLEND == BlendMode::additive)
                d[x] = AddSaturated(src, d[x]);
              else
                d[x] = Over(src, d[x]);
            }
            continue;
          }
          x += count;
          continue;
        }
        for (const int stop = x + std::max(m, 1); x < stop; ++x) shade(x);
      }
      return;
    }
  }
  for (int x = begin; x < end; ++x) shade(x);
}

using SpanFn = void (*)(std::uint8_t*, int, int, int, const SpanInput&);

template <Fetch F, bool FLAT>
SpanFn PickBlend(BlendMode blend) {
  return blend == BlendMode::additive ? &ShadeSpan<F, FLAT, BlendMode::additive> : &ShadeSpan<F, FLAT, BlendMode::alpha>;
}

template <Fetch F>
SpanFn PickFlat(bool flat, BlendMode blend) {
  return flat ? PickBlend<F, true>(blend) : PickBlend<F, false>(blend);
}

SpanFn PickSpan(Fetch fetch, bool flat, BlendMode blend) {
  switch (fetch) {
    case Fetch::point:
      return PickFlat<Fetch::point>(flat, blend);
    case Fetch::bilinear:
      return PickFlat<Fetch::bilinear>(flat, blend);
    case Fetch::none:
      break;
  }
  return PickFlat<Fetch::none>(flat, blend);
}

}  // namespace

namespace {

using PixelBox = SoftwareRenderBackend::PixelBox;

// Rows are dealt to threads in blocks of 32, in turn.
constexpr int BAND_ROWS_SHIFT = 5;

inline bool InBand(int y, int band, int bands) { return bands == 1 || ((y >> BAND_ROWS_SHIFT) % bands) == band; }

// One triangle into the rows of the image in the band, vertices in pixels.
void DrawTriangle(Image& dst, const Sampler* texture, FilterMode filter, const Vertex& v0, const Vertex& v1,
                  const Vertex& v2, BlendMode blend, int band, int bands, const PixelBox& clip) {
  const Vertex* p[3] = {&v0, &v1, &v2};
  float area = Edge(v0.position, v1.position, v2.position.x, v2.position.y);
  if (!(std::fabs(area) > 1e-12f)) return;  // also rejects NaN
  if (area < 0) {
    std::swap(p[1], p[2]);
    area = -area;
  }
  const Vector2 &a = p[0]->position, &b = p[1]->position, &c = p[2]->position;
  if (!std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y)) return;
  float loX = std::min({a.x, b.x, c.x}), hiX = std::max({a.x, b.x, c.x});
  float loY = std::min({a.y, b.y, c.y}), hiY = std::max({a.y, b.y, c.y});
  if (hiX < 0 || hiY < 0 || loX > static_cast<float>(dst.width()) || loY > static_cast<float>(dst.height())) return;
  int minX = std::max(0, static_cast<int>(std::floor(loX)));
  int maxX = std::min(dst.width() - 1, static_cast<int>(std::ceil(hiX)));
  int minY = std::max(0, static_cast<int>(std::floor(loY)));
  int maxY = std::min(dst.height() - 1, static_cast<int>(std::ceil(hiY)));
  if (minX > maxX || minY > maxY) return;
  // The clip only picks the pixels drawn: spans are found on the whole picture as without it.
  if (maxX < clip.x0 || minX > clip.x1 || maxY < clip.y0 || minY > clip.y1) return;
  const Vector2* ea[3] = {&b, &c, &a};
  const Vector2* eb[3] = {&c, &a, &b};
  const bool tl[3] = {TopLeft(b, c), TopLeft(c, a), TopLeft(a, b)};
  auto inside = [&](int e, float px, float py) {
    float w = Edge(*ea[e], *eb[e], px, py);
    return w > 0 || (w == 0 && tl[e]);
  };
  auto covered = [&](int x, float py) {
    float px = static_cast<float>(x) + 0.5f;
    return inside(0, px, py) && inside(1, px, py) && inside(2, px, py);
  };

  // One colour over the triangle is used as it is, without interpolation error.
  const Color &c0 = p[0]->color, &c1 = p[1]->color, &c2 = p[2]->color;
  const bool flatColor = c0 == c1 && c1 == c2;
  SpanInput in{};
  in.tex = texture;
  const std::uint32_t flatBytes[4] = {UnitToByte(c0.r), UnitToByte(c0.g), UnitToByte(c0.b), UnitToByte(c0.a)};
  if (flatColor && flatBytes[3] == 0) return;
  for (int k = 0; k < 4; ++k) in.flatTint[k] = flatBytes[k];
  in.whiteTint = flatBytes[0] == 255 && flatBytes[1] == 255 && flatBytes[2] == 255 && flatBytes[3] == 255;
  const Fetch fetch = !texture ? Fetch::none : filter == FilterMode::point ? Fetch::point : Fetch::bilinear;
  const SpanFn shade = PickSpan(fetch, flatColor, blend);
  const bool additive = blend == BlendMode::additive;

  // Barycentric weights of vertices 0 and 1 move linearly along a row.
  const float inv = 1.0f / area;
  const float dl0 = -(c.y - b.y) * inv, dl1 = -(a.y - c.y) * inv;
  const Vector2 &t0 = p[0]->uv, &t1 = p[1]->uv, &t2 = p[2]->uv;
  in.du = t0.x * dl0 + t1.x * dl1 - t2.x * (dl0 + dl1);
  in.dv = t0.y * dl0 + t1.y * dl1 - t2.y * (dl0 + dl1);
  float dcol[4] = {c0.r * dl0 + c1.r * dl1 - c2.r * (dl0 + dl1), c0.g * dl0 + c1.g * dl1 - c2.g * (dl0 + dl1),
                   c0.b * dl0 + c1.b * dl1 - c2.b * (dl0 + dl1), c0.a * dl0 + c1.a * dl1 - c2.a * (dl0 + dl1)};
  float col[4];
  in.col = col;
  in.dcol = dcol;
  // A plain colour, or a row-uniform texture whose v does not move along a row (to well within
  // one filter step over the widest span): one colour a span.
  const bool constantRows =
      flatColor && (!texture || (texture->rowsUniform &&
                                 std::fabs(in.dv) * static_cast<float>(maxX - minX + 1) * texture->fh < 1.0f / 1024));

  for (int y = std::max(minY, clip.y0); y <= std::min(maxY, clip.y1); ++y) {
    if (!InBand(y, band, bands)) continue;
    const float py = static_cast<float>(y) + 0.5f;
    // Where each edge crosses the row bounds the span; a horizontal edge either keeps or drops it.
    float lo = static_cast<float>(minX), hi = static_cast<float>(maxX);
    bool empty = false;
    for (int e = 0; e < 3; ++e) {
      const Vector2 &pa = *ea[e], &pb = *eb[e];
      float k = (pb.x - pa.x) * (py - pa.y), dy = pb.y - pa.y;
      if (dy == 0) {
        if (k < 0 || (k == 0 && !tl[e])) empty = true;
        continue;
      }
      float cross = pa.x + k / dy - 0.5f;  // in pixel indices
      if (dy > 0)
        hi = std::min(hi, std::floor(cross));
      else
        lo = std::max(lo, std::ceil(cross));
    }
    if (empty || lo > hi + 1) continue;
    // The estimate is within a pixel of the exact test; settle both ends by it.
    const int loX = static_cast<int>(lo), hiX = static_cast<int>(hi);
    int x0 = loX, x1 = hiX;
    while (x0 <= x1 && !covered(x0, py)) ++x0;
    if (x0 > x1) {
      // Nothing inside the estimate: the span may be a pixel just past either end of it.
      if (loX - 1 >= minX && covered(loX - 1, py))
        x0 = x1 = loX - 1;
      else if (hiX + 1 <= maxX && covered(hiX + 1, py))
        x0 = x1 = hiX + 1;
      else
        continue;
    }
    while (x0 > minX && covered(x0 - 1, py)) --x0;
    while (x1 > x0 && !covered(x1, py)) --x1;
    while (x1 < maxX && covered(x1 + 1, py)) ++x1;

    const float px = static_cast<float>(x0) + 0.5f;
    const float l0 = Edge(b, c, px, py) * inv, l1 = Edge(c, a, px, py) * inv, l2 = 1.0f - l0 - l1;
    in.u = t0.x * l0 + t1.x * l1 + t2.x * l2;
    in.v = t0.y * l0 + t1.y * l1 + t2.y * l2;
    std::uint8_t* start = dst.data() + (static_cast<size_t>(y) * dst.width() + static_cast<size_t>(x0)) * 4;
    const int n = x1 - x0 + 1;
    const int begin = std::max(x0, clip.x0) - x0, end = std::min(x1, clip.x1) - x0 + 1;
    if (begin >= end) continue;
    if (constantRows) {
      std::uint32_t src = 0xFFFFFFFFu;
      if (texture) {
        // At the middle of the span, as near as the per-pixel sample of any of its pixels.
        src = texture->Rows(in.v + in.dv * static_cast<float>(n - 1) * 0.5f, fetch == Fetch::bilinear);
      }
      if (!in.whiteTint) src = Tint(src, in.flatTint);
      auto* d = reinterpret_cast<std::uint32_t*>(start) + begin;
      if (additive)
        FillSpan<BlendMode::additive>(d, end - begin, src);
      else
        FillSpan<BlendMode::alpha>(d, end - begin, src);
      continue;
    }
    if (!flatColor) {
      col[0] = c0.r * l0 + c1.r * l1 + c2.r * l2;
      col[1] = c0.g * l0 + c1.g * l1 + c2.g * l2;
      col[2] = c0.b * l0 + c1.b * l1 + c2.b * l2;
      col[3] = c0.a * l0 + c1.a * l1 + c2.a * l2;
    }
    shade(start, n, begin, end, in);
  }
}

}  // namespace

// Threads waiting for bands to draw; the caller's thread draws band 0 itself.
struct SoftwareRenderBackend::Workers {
  std::mutex mutex;
  std::condition_variable wake, finished;
  std::vector<std::thread> threads;
  SoftwareRenderBackend* owner = nullptr;
  Image* dst = nullptr;
  int bands = 1;
  unsigned long long generation = 0;
  int pending = 0;
  bool stop = false;

  pid_t process = getpid();  // a forked child has none of these threads

  Workers(SoftwareRenderBackend* o, int count) : owner(o), bands(count) {
    for (int band = 1; band < count; ++band) threads.emplace_back([this, band] { Run(band); });
  }
  ~Workers() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
  }
  void Run(int band) {
    unsigned long long seen = 0;
    for (;;) {
      Image* target;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stop || generation != seen; });
        if (stop) return;
        seen = generation;
        target = dst;
      }
      owner->DrawBand(*target, band, bands);
      {
        std::lock_guard lock(mutex);
        if (--pending == 0) finished.notify_one();
      }
    }
  }
  void Draw(Image& target) {
    {
      std::lock_guard lock(mutex);
      dst = &target;
      pending = bands - 1;
      ++generation;
    }
    wake.notify_all();
    owner->DrawBand(target, 0, bands);
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return pending == 0; });
  }
};

SoftwareRenderBackend::SoftwareRenderBackend(int width, int height) : _width(width), _height(height) {
  SetThreads(0);
}

SoftwareRenderBackend::~SoftwareRenderBackend() = default;

void SoftwareRenderBackend::SetThreads(int threads) {
  Flush();
  if (threads <= 0) threads = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
  _threads = threads;
  _workers.reset();  // started with the first big queue
}

void SoftwareRenderBackend::SetOutputSize(int width, int height) {
  Flush();
  _width = width;
  _height = height;
  _pictureKnown = false;
}

void SoftwareRenderBackend::SetRedrawChangesOnly(bool on) {
  Flush();
  _changesOnly = on;
  _pictureKnown = false;
}

Image& SoftwareRenderBackend::Output() {
  if (_output.width() != _width || _output.height() != _height) _output = Image(_width, _height);
  return _output;
}

void SoftwareRenderBackend::SetTarget(RenderTexture* target) {
  // The output's queue stays whole while the output stays the target: a frame is compared with
  // the one before as one.
  if (!target && !_target) return;
  Flush();
  _target = target ? &target->texture()->EditImage() : nullptr;
}

void SoftwareRenderBackend::Clear(Color color) {
  Batch b{};
  b.clear = true;
  b.clearColor = Color32::From(color);
  _batches.push_back(std::move(b));
  _queuedArea += static_cast<long long>(Target().width()) * Target().height();
}

void SoftwareRenderBackend::PrepareTextures() {
  for (Batch& b : _batches) {
    if (b.clear || !b.texture || b.texture->image().empty()) continue;
    const Image& img = b.texture->image();
    TextureInfo& info = _textureInfo[b.texture->id()];
    info.lastUsed = _frame;
    if (info.version != b.texture->version() || info.width != img.width() || info.height != img.height()) {
      // A texture drawn into again and again (a render target) is not worth its tables.
      if (info.version != 0) info.changing = true;
      info.version = b.texture->version();
      info.width = img.width();
      info.height = img.height();
      info.rowsUniform = RowsUniform(img);
      info.runs.clear();
      info.firstFrame = _frame;
    }
    // Tables for a texture seen in an earlier frame too: a picture drawn once (a screenshot)
    // does without them. Four 16-bit tables a texel: for textures up to 1 M texels.
    if (info.runs.empty() && !info.changing && info.firstFrame != _frame &&
        static_cast<long long>(img.width()) * img.height() <= (1 << 20))
      BuildRunTables(img, info.runs);
    b.rowsUniform = info.rowsUniform;
    b.runs = info.runs.empty() ? nullptr : info.runs.data();
  }
}

void SoftwareRenderBackend::EndFrame() {
  Flush();
  ++_frame;
  // Tables of textures not drawn for a while go with them.
  constexpr unsigned long long KEEP_FRAMES = 120;
  std::erase_if(_textureInfo, [&](const auto& e) { return _frame - e.second.lastUsed > KEEP_FRAMES; });
}

namespace {

// A fingerprint of what one item does to the picture.
struct ItemHash {
  std::uint64_t h = 0x84222325cbf29ce4ull;
  void Mix(std::uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  void Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Mix(bits);
  }
};

long long Area(const PixelBox& b) { return static_cast<long long>(b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1); }
PixelBox Union(const PixelBox& a, const PixelBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
// Touching or near enough that one box costs less than two.
bool Near(const PixelBox& a, const PixelBox& b) {
  constexpr int GAP = 16;
  return a.x0 <= b.x1 + GAP && b.x0 <= a.x1 + GAP && a.y0 <= b.y1 + GAP && b.y0 <= a.y1 + GAP;
}

}  // namespace

void SoftwareRenderBackend::DescribeQueue(int width, int height) {
  _drawing.clear();
  const PixelBox whole{0, 0, width - 1, height - 1};
  for (const Batch& b : _batches) {
    if (b.clear) {
      ItemHash h;
      h.Mix(0xC1EA);
      h.Mix(Pack(b.clearColor.r, b.clearColor.g, b.clearColor.b, b.clearColor.a));
      _drawing.push_back({h.h, whole});
      continue;
    }
    ItemHash state;
    state.Mix(b.texture ? b.texture->id() : 0);
    state.Mix(b.texture ? b.texture->version() : 0);
    state.Mix(static_cast<std::uint64_t>(b.filter) * 4 + static_cast<std::uint64_t>(b.blend));
    for (size_t t = b.first; t < b.end; ++t) {
      const Vertex* v = &_queued[t * 3];
      ItemHash h = state;
      float loX = v[0].position.x, hiX = loX, loY = v[0].position.y, hiY = loY;
      for (int k = 0; k < 3; ++k) {
        const Vertex& q = v[k];
        for (float f : {q.position.x, q.position.y, q.uv.x, q.uv.y, q.color.r, q.color.g, q.color.b, q.color.a})
          h.Float(f);
        loX = std::min(loX, q.position.x), hiX = std::max(hiX, q.position.x);
        loY = std::min(loY, q.position.y), hiY = std::max(hiY, q.position.y);
      }
      // A pixel more all round than the rasteriser can reach; a triangle wholly off the picture
      // or not a number touches nothing.
      if (!(hiX >= -1 && hiY >= -1 && loX <= static_cast<float>(width) + 1 && loY <= static_cast<float>(height) + 1))
        continue;
      PixelBox box{std::max(0, static_cast<int>(std::floor(std::max(loX, -2.0f))) - 1),
                   std::max(0, static_cast<int>(std::floor(std::max(loY, -2.0f))) - 1),
                   std::min(width - 1, static_cast<int>(std::ceil(std::min(hiX, static_cast<float>(width) + 2))) + 1),
                   std::min(height - 1, static_cast<int>(std::ceil(std::min(hiY, static_cast<float>(height) + 2))) + 1)};
      _drawing.push_back({h.h, box});
    }
  }
}

bool SoftwareRenderBackend::PlanOutput(const Image& dst) {
  _clips.clear();
  _redrawnShare = 1;
  if (!_changesOnly) return true;
  DescribeQueue(dst.width(), dst.height());
  if (!_batches.front().clear) {
    // Drawn over what the output shows: what it shows is that as well.
    if (_pictureKnown) _picture.insert(_picture.end(), _drawing.begin(), _drawing.end());
    return true;
  }
  // A new picture from a clear: compared with the one the output shows, only the pixels that
  // the items in one and not the other may touch are drawn again. The rest is covered by the
  // same items in the same order both times, so it is as it would be drawn.
  const bool known = _pictureKnown;
  _picture.swap(_drawing);  // _drawing: now the old picture
  _pictureKnown = true;
  if (!known) return true;
  const std::vector<Item>& old = _drawing;
  const std::vector<Item>& now = _picture;
  size_t head = 0;
  while (head < old.size() && head < now.size() && old[head].hash == now[head].hash) ++head;
  size_t tail = 0;
  while (tail < old.size() - head && tail < now.size() - head &&
         old[old.size() - 1 - tail].hash == now[now.size() - 1 - tail].hash)
    ++tail;
  // Between them, items matched in order (each to the first unmatched old one of its kind after
  // the last match); the others changed.
  _sorted.clear();
  for (size_t i = head; i < old.size() - tail; ++i) _sorted.push_back({old[i].hash, i});
  std::sort(_sorted.begin(), _sorted.end());
  _matched.assign(old.size(), 0);
  std::vector<PixelBox>& changed = _changed;
  changed.clear();
  size_t next = head;
  for (size_t i = head; i < now.size() - tail; ++i) {
    auto it = std::lower_bound(_sorted.begin(), _sorted.end(), std::pair<std::uint64_t, size_t>{now[i].hash, next});
    if (it != _sorted.end() && it->first == now[i].hash) {
      _matched[it->second] = 1;
      next = it->second + 1;
    } else {
      changed.push_back(now[i].box);
    }
  }
  for (size_t i = head; i < old.size() - tail; ++i)
    if (!_matched[i]) changed.push_back(old[i].box);
  if (changed.empty()) {
    _redrawnShare = 0;
    return false;
  }
  // Into a few boxes: each joins a box near it; too many boxes, the two that grow least merge.
  constexpr size_t MAX_CLIPS = 16;
  for (PixelBox box : changed) {
    for (size_t k = 0; k < _clips.size();) {
      if (Near(_clips[k], box)) {
        box = Union(box, _clips[k]);
        _clips[k] = _clips.back();
        _clips.pop_back();
        k = 0;
      } else {
        ++k;
      }
    }
    _clips.push_back(box);
    if (_clips.size() > MAX_CLIPS) {
      size_t bi = 0, bj = 1;
      long long best = -1;
      for (size_t i = 0; i < _clips.size(); ++i)
        for (size_t j = i + 1; j < _clips.size(); ++j) {
          long long grow = Area(Union(_clips[i], _clips[j])) - Area(_clips[i]) - Area(_clips[j]);
          if (best < 0 || grow < best) best = grow, bi = i, bj = j;
        }
      _clips[bi] = Union(_clips[bi], _clips[bj]);
      _clips[bj] = _clips.back();
      _clips.pop_back();
    }
  }
  long long area = 0;
  for (const PixelBox& c : _clips) area += Area(c);
  const long long whole = static_cast<long long>(dst.width()) * dst.height();
  if (area * 2 > whole) {
    _clips.clear();  // most of it: drawn whole, once
    return true;
  }
  _redrawnShare = static_cast<double>(area) / static_cast<double>(whole);
  return true;
}

void SoftwareRenderBackend::Flush() {
  if (_batches.empty()) return;
  PrepareTextures();
  Image& dst = Target();
  if (!_target && !PlanOutput(dst)) {
    _batches.clear();
    _queued.clear();
    _queuedArea = 0;
    return;
  }
  if (!_clips.empty()) {
    long long area = 0;
    for (const PixelBox& c : _clips) area += Area(c);
    _queuedArea = std::min(_queuedArea, area * 2);
  }
  // Below this many pixels threads would cost more than they save.
  constexpr long long THREADED_AREA = 1 << 17;
  if (_threads > 1 && _queuedArea >= THREADED_AREA && dst.height() > (1 << BAND_ROWS_SHIFT)) {
    if (_workers && _workers->process != getpid()) {
      // Forked: the threads are the parent's; these cannot be joined, only forgotten.
      (void)_workers.release();
    }
    if (!_workers) _workers = std::make_unique<Workers>(this, _threads);
    _workers->Draw(dst);
  } else {
    DrawBand(dst, 0, 1);
  }
  _batches.clear();
  _queued.clear();
  _queuedArea = 0;
}

void SoftwareRenderBackend::DrawBand(Image& dst, int band, int bands) {
  if (_target || _clips.empty()) {
    DrawBandIn(dst, band, bands, {0, 0, dst.width() - 1, dst.height() - 1});
    return;
  }
  // Boxes may overlap: each starts from the picture's clear, so drawing a pixel twice is harmless.
  for (const PixelBox& clip : _clips) DrawBandIn(dst, band, bands, clip);
}

void SoftwareRenderBackend::DrawBandIn(Image& dst, int band, int bands, const PixelBox& clip) {
  for (const Batch& b : _batches) {
    if (b.clear) {
      const std::uint32_t c = Pack(b.clearColor.r, b.clearColor.g, b.clearColor.b, b.clearColor.a);
      for (int y = clip.y0; y <= clip.y1; ++y) {
        if (!InBand(y, band, bands)) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(dst.data() + static_cast<size_t>(y) * dst.width() * 4);
        std::fill(row + clip.x0, row + clip.x1 + 1, c);
      }
      continue;
    }
    const Image* img = b.texture && !b.texture->image().empty() ? &b.texture->image() : nullptr;
    Sampler sampler;
    if (img) {
      sampler = {img->data(), img->width(), img->height(), static_cast<float>(img->width()),
                 static_cast<float>(img->height()), b.rowsUniform};
      if (b.runs) {
        const size_t count = static_cast<size_t>(img->width()) * static_cast<size_t>(img->height());
        for (int dir = 0; dir < 4; ++dir) sampler.runs[dir] = b.runs + count * static_cast<size_t>(dir);
      }
    }
    const Sampler* tex = img ? &sampler : nullptr;
    for (size_t t = b.first; t < b.end; ++t) {
      const Vertex* v = &_queued[t * 3];
      DrawTriangle(dst, tex, b.filter, v[0], v[1], v[2], b.blend, band, bands, clip);
    }
  }
}

void SoftwareRenderBackend::DrawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                                          std::span<const std::uint32_t> indices, BlendMode blend) {
  const size_t before = _queued.size();
  auto queue = [&](const Vertex& a, const Vertex& b, const Vertex& c) {
    _queued.insert(_queued.end(), {a, b, c});
    float w = std::max({a.position.x, b.position.x, c.position.x}) - std::min({a.position.x, b.position.x, c.position.x});
    float h = std::max({a.position.y, b.position.y, c.position.y}) - std::min({a.position.y, b.position.y, c.position.y});
    // Clamped to the target: only for choosing threads.
    w = std::min(w, static_cast<float>(Target().width()));
    h = std::min(h, static_cast<float>(Target().height()));
    if (w > 0 && h > 0) _queuedArea += static_cast<long long>(w * h);
  };
  if (indices.empty()) {
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) queue(vertices[i], vertices[i + 1], vertices[i + 2]);
  } else {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
      queue(vertices[a], vertices[b], vertices[c]);
    }
  }
  if (_queued.size() == before) return;
  Batch batch{};
  batch.texture = texture;
  batch.filter = texture ? texture->filterMode : FilterMode::point;
  batch.blend = blend;
  batch.first = before / 3;
  batch.end = _queued.size() / 3;
  _batches.push_back(std::move(batch));
}

}  // namespace engine
