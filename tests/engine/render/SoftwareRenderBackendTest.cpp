/*
 * Holds the software back end to known pixel values, then to the per-pixel reference, and then to
 * itself: one thread against several, a first frame against a second, redrawn changes against a
 * whole redraw. Vertices go straight to DrawTriangles, without cameras or scene objects. Random
 * input comes from generators with fixed seeds, so the order of the draws is part of the test data
 * and an extra one shifts whatever follows. Against the reference a few levels of rounding may be
 * allowed; the back end's comparisons with itself demand equal bytes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "RenderTestSupport.h"
#include "ReferenceRasterizer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRenderBackend.h"

using namespace engine;

namespace {

// Builds the rectangle from two triangles that share the diagonal from corner 0 to corner 2, which
// is where a pixel drawn twice or not at all would show. uv0 belongs to the corner at r.x, r.y and
// uv1 to the opposite one, so swapping a component between them mirrors the texture.
void Quad(RenderBackend& b, Rect r, Color c, const TexturePtr& tex = nullptr, BlendMode blend = BlendMode::alpha,
          Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1}) {
  Vertex v[4] = {{{r.x, r.y}, {uv0.x, uv0.y}, c},
                 {{r.x + r.width, r.y}, {uv1.x, uv0.y}, c},
                 {{r.x + r.width, r.y + r.height}, {uv1.x, uv1.y}, c},
                 {{r.x, r.y + r.height}, {uv0.x, uv1.y}, c}};
  std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  b.DrawTriangles(tex, v, idx, blend);
}

TEST(SoftwareRenderBackendTest, TrianglesSharingAnEdgeCoverEachPixelOnce) {
  SoftwareRenderBackend b(20, 20);
  b.Clear(Color::black());
  // Half-transparent white over black: a pixel covered twice would come out brighter.
  Quad(b, {2.3f, 3.7f, 12.9f, 9.1f}, {1, 1, 1, 0.5f});
  std::set<int> values;
  int covered = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      Color32 p = b.output().GetPixel(x, y);
      // Black is the cleared ground, so this pixel was not covered.
      if (p.r == 0) continue;
      values.insert(p.r);
      ++covered;
      // Covered pixels have their centres inside the quad.
      EXPECT_GT(x + 0.5f, 2.3f);
      EXPECT_LT(x + 0.5f, 15.2f);
      EXPECT_GT(y + 0.5f, 3.7f);
      EXPECT_LT(y + 0.5f, 12.8f);
    }
  // Half of 255 rounds to 128. A pixel covered by both triangles would reach about 192 and add a
  // second value to the set.
  EXPECT_EQ(values, std::set<int>{128});
  // Centres from 2.5 to 14.5 lie between 2.3 and 15.2, which makes 13 columns; centres from 4.5 to
  // 12.5 lie between 3.7 and 12.8, which makes 9 rows.
  EXPECT_EQ(covered, 13 * 9);
}

// One layer of source over destination. Colours are given without alpha multiplied in; the blend
// does that.
struct BlendCase {
  Color destination;
  Color source;
  BlendMode blend;
  Color expected;
};

// Alpha mode scales the source by its alpha and fades what is below, so a quarter of yellow on a
// clear ground leaves 0.25 in red, green and alpha. Additive mode fades nothing and keeps the
// ground's alpha: 0.2 + 1 × 0.5 = 0.7. In the last case 1.8 is cut to 1.
TEST(SoftwareRenderBackendTest, BlendsLikeTheWindowBackEnd) {
  const BlendCase cases[] = {
      {{0, 0, 1, 1}, {1, 0, 0, 0.5f}, BlendMode::alpha, {0.5f, 0, 0.5f, 1}},
      {{0, 0, 1, 1}, {1, 0, 0, 1}, BlendMode::alpha, {1, 0, 0, 1}},
      {{0, 0, 1, 1}, {1, 0, 0, 0}, BlendMode::alpha, {0, 0, 1, 1}},
      {{0, 0, 0, 0}, {1, 1, 0, 0.25f}, BlendMode::alpha, {0.25f, 0.25f, 0, 0.25f}},
      {{0.2f, 0.2f, 0.2f, 1}, {1, 0.5f, 0, 0.5f}, BlendMode::additive, {0.7f, 0.45f, 0.2f, 1}},
      {{0.8f, 0.8f, 0.8f, 1}, {1, 1, 1, 1}, BlendMode::additive, {1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    // A new back end for each case, so no earlier layer can leak into the result.
    SoftwareRenderBackend b(4, 4);
    b.Clear(c.destination);
    Quad(b, {0, 0, 4, 4}, c.source, nullptr, c.blend);
    EXPECT_TRUE(Near(b.output().GetPixel(1, 1), Color32::From(c.expected), 1, true));
  }
}

TEST(SoftwareRenderBackendTest, PointSamplingIsSharpAndBilinearBlends) {
  // One black and one white texel, stretched over 100 pixels: the texel edge falls at 50 and the
  // texel centres at 25 and 75.
  auto img = Image::FromRGBA(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
  auto tex = Texture::Create(*img, FilterMode::point);
  SoftwareRenderBackend b(100, 1);
  Quad(b, {0, 0, 100, 1}, Color::white(), tex);
  EXPECT_EQ(b.output().GetPixel(49, 0).r, 0);
  EXPECT_EQ(b.output().GetPixel(50, 0).r, 255);

  // The filter is changed on the texture already in use and must hold from the next draw on. The
  // opaque quad replaces the first one completely.
  tex->filterMode = FilterMode::bilinear;
  Quad(b, {0, 0, 100, 1}, Color::white(), tex);
  EXPECT_EQ(b.output().GetPixel(10, 0).r, 0);  // before the first texel's centre: clamped
  EXPECT_EQ(b.output().GetPixel(90, 0).r, 255);
  // Pixel 50 has its centre at 50.5, which is 0.51 of the way from the black centre to the white
  // one: 0.51 × 255 is about 130.
  EXPECT_NEAR(b.output().GetPixel(50, 0).r, 130, 4);  // halfway between the texel centres
  EXPECT_LT(b.output().GetPixel(40, 0).r, b.output().GetPixel(60, 0).r);
}

TEST(SoftwareRenderBackendTest, InterpolatesVertexColoursAndTintsTextures) {
  SoftwareRenderBackend b(10, 10);
  b.Clear(Color::black());
  // The legs are twice the picture's size, so the triangle covers all of it and is clipped. Blue
  // grows with x as x / 20: at the centre of pixel 9 it is 0.475, or about 121, which is within
  // the 8 levels allowed.
  Vertex v[3] = {{{0, 0}, {}, {1, 0, 0, 1}}, {{20, 0}, {}, {0, 0, 1, 1}}, {{0, 20}, {}, {1, 0, 0, 1}}};
  std::uint32_t idx[3] = {0, 1, 2};
  b.DrawTriangles(nullptr, v, idx, BlendMode::alpha);
  Color32 left = b.output().GetPixel(0, 0), right = b.output().GetPixel(9, 0);
  EXPECT_GT(left.r, 240);
  EXPECT_NEAR(right.r, 128, 8);
  EXPECT_NEAR(right.b, 128, 8);

  // On a white texture the vertex colour must come through unchanged.
  auto tex = Texture::Create(Image(2, 2, {255, 255, 255, 255}));
  Quad(b, {0, 0, 10, 10}, {0.5f, 1, 0, 1}, tex);
  EXPECT_TRUE(Near(b.output().GetPixel(5, 5), C32(0.5f, 1, 0)));
}

TEST(SoftwareRenderBackendTest, DrawsIntoARenderTextureAndBumpsItsVersion) {
  SoftwareRenderBackend b(8, 8);
  auto rt = RenderTexture::Create(4, 4);
  // Read before the target is set, so that both the clear and the quad fall between the two
  // readings.
  auto before = rt->texture()->version();
  b.SetTarget(rt.get());
  b.Clear({0, 1, 0, 1});
  Quad(b, {0, 0, 2, 4}, {1, 0, 0, 1});
  // Null switches drawing back to the back end's own output.
  b.SetTarget(nullptr);
  EXPECT_GT(rt->texture()->version(), before);
  EXPECT_TRUE(Near(rt->texture()->image().GetPixel(0, 0), C32(1, 0, 0)));
  // The quad covers columns 0 and 1 only, so the far corner keeps the clear colour.
  EXPECT_TRUE(Near(rt->texture()->image().GetPixel(3, 3), C32(0, 1, 0)));
  EXPECT_EQ(b.output().GetPixel(0, 0).a, 0);  // the output was not touched
}

TEST(SoftwareRenderBackendTest, IgnoresDegenerateAndOutOfRangeTriangles) {
  SoftwareRenderBackend b(8, 8);
  b.Clear(Color::black());
  // All three corners lie on one diagonal, so the triangle they form has no area.
  Vertex v[3] = {{{0, 0}, {}, Color::white()}, {{8, 8}, {}, Color::white()}, {{4, 4}, {}, Color::white()}};
  // Index 7 points past the three vertices; the whole triangle must be dropped without reading
  // there.
  std::uint32_t bad[3] = {0, 1, 7};
  std::uint32_t flat[3] = {0, 1, 2};
  b.DrawTriangles(nullptr, v, bad, BlendMode::alpha);
  b.DrawTriangles(nullptr, v, flat, BlendMode::alpha);
  Quad(b, {-50, -50, 20, 20}, Color::white());  // wholly off the picture
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(b.output().GetPixel(x, y).r, 0);
}

// Random triangles of every size and slant, some with corners on pixel centres (where the
// top-left rule decides), drawn by the back end and by the per-pixel reference.
struct Scene {
  // Noise gives each texel its own colour. In rowGradient a row has one colour throughout, so the
  // picture changes with v alone.
  enum class Tex { none, noise, rowGradient } texture;
  engine::FilterMode filter;
  // Each corner gets its own colour when set; otherwise the three corners of a triangle share one.
  bool gradientColours;
  bool translucent;
  BlendMode blend;
};

// Returns three vertices for each triangle, with no index list. Positions reach a fifth of the
// size past each side, from -9.6 to 57.6 for a size of 48, so many triangles need clipping.
std::vector<Vertex> RandomTriangles(std::mt19937& rng, const Scene& c, int count, int size) {
  std::uniform_real_distribution<float> pos(-0.2f * size, 1.2f * size), unit(0, 1), small(-3, 3);
  std::uniform_int_distribution<int> pick(0, 3), grid(0, size);
  auto colour = [&] { return Color{unit(rng), unit(rng), unit(rng), c.translucent ? unit(rng) : 1.0f}; };
  std::vector<Vertex> v;
  for (int t = 0; t < count; ++t) {
    Color flat = colour();
    Vector2 centre{pos(rng), pos(rng)};
    // Four equally likely kinds: 0 is small, 1 has its corners on pixel centres, and 2 and 3 both
    // mean corners anywhere, which makes up half of the triangles.
    int kind = pick(rng);
    for (int k = 0; k < 3; ++k) {
      Vector2 p = kind == 0   ? Vector2{centre.x + small(rng), centre.y + small(rng)}  // a sliver or a speck
                  : kind == 1 ? Vector2{grid(rng) + 0.5f, grid(rng) + 0.5f}          // corners on centres
                              : Vector2{pos(rng), pos(rng)};
      // The uv run from -0.2 to 1.2, so sampling beyond the texture's edge is tried as well. A
      // colour is drawn for each corner only in gradient scenes, so the random sequence depends on
      // the scene.
      v.push_back({p, {unit(rng) * 1.4f - 0.2f, unit(rng) * 1.4f - 0.2f}, c.gradientColours ? colour() : flat});
    }
  }
  return v;
}

TexturePtr SceneTexture(std::mt19937& rng, const Scene& c) {
  std::uniform_int_distribution<int> byte(0, 255);
  // Returns before any number is drawn, so an untextured scene leaves the generator where it was.
  if (c.texture == Scene::Tex::none) return nullptr;
  // Odd sizes for noise and a tall, narrow shape for the gradient, so that mixing up width and
  // height would show.
  const int w = c.texture == Scene::Tex::noise ? 7 : 4, h = c.texture == Scene::Tex::noise ? 5 : 16;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < h; ++y) {
    // Drawn for noise too, though only the gradient uses it; skipping it there would change the
    // noise that follows.
    std::uint8_t row[4] = {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                           static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng))};
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k)
        rgba.push_back(c.texture == Scene::Tex::noise ? static_cast<std::uint8_t>(byte(rng)) : row[k]);
  }
  return Texture::Create(*Image::FromRGBA(w, h, rgba), c.filter);
}

TEST(SoftwareRenderBackendTest, DrawsWhatThePerPixelReferenceDraws) {
  using F = engine::FilterMode;
  using T = Scene::Tex;
  const Scene scenes[] = {
      {T::none, F::point, false, false, BlendMode::alpha},       {T::none, F::point, true, true, BlendMode::alpha},
      {T::none, F::point, false, true, BlendMode::additive},     {T::noise, F::point, false, true, BlendMode::alpha},
      {T::noise, F::bilinear, false, true, BlendMode::alpha},    {T::noise, F::bilinear, true, true, BlendMode::alpha},
      {T::noise, F::bilinear, true, true, BlendMode::additive},  {T::rowGradient, F::bilinear, false, false, BlendMode::alpha},
      {T::rowGradient, F::point, false, true, BlendMode::alpha}, {T::rowGradient, F::bilinear, true, true, BlendMode::alpha},
  };
  constexpr int SIZE = 48;
  // One generator runs through all scenes, so adding or moving a scene changes the triangles of
  // those after it.
  std::mt19937 rng(7);
  for (size_t i = 0; i < std::size(scenes); ++i) {
    const Scene& c = scenes[i];
    TexturePtr tex = SceneTexture(rng, c);
    std::vector<Vertex> v = RandomTriangles(rng, c, 40, SIZE);
    // Axis-aligned quads too, the usual sprite, with uv across the texture (no pixel centre
    // exactly on a texel edge, where either texel would be right).
    for (int q = 0; q < 6; ++q) {
      // The first quad starts left of the picture at -3.3 and the last ends right of it at 31.7 +
      // 17.3 = 49, so both sides are clipped.
      float x = static_cast<float>(q * 7) - 3.3f, y = static_cast<float>(q * 5) + 0.37f, w = 17.3f, h = 12.3f;
      Color col{0.9f, 0.6f, 0.3f, c.translucent ? 0.6f : 1.0f};
      Vertex a{{x, y}, {0, 0}, col}, b{{x + w, y}, {1, 0}, col}, d{{x + w, y + h}, {1, 1}, col}, e{{x, y + h}, {0, 1}, col};
      v.insert(v.end(), {a, b, d, a, d, e});
    }
    if (tex) {
      // Texel for pixel, on whole pixels, as text is drawn: every pixel centre on a texel centre.
      float x = 30, y = 25, w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
      Color col{1, 1, 1, c.translucent ? 0.7f : 1.0f};
      Vertex a{{x, y}, {0, 0}, col}, b{{x + w, y}, {1, 0}, col}, d{{x + w, y + h}, {1, 1}, col}, e{{x, y + h}, {0, 1}, col};
      v.insert(v.end(), {a, b, d, a, d, e});
    }
    SoftwareRenderBackend backend(SIZE, SIZE);
    // A ground of half alpha lets errors in the alpha channel show, which an opaque one would
    // hide.
    backend.Clear({0.2f, 0.3f, 0.4f, 0.5f});
    Image expected(SIZE, SIZE, Color32::From({0.2f, 0.3f, 0.4f, 0.5f}));
    for (size_t t = 0; t + 2 < v.size(); t += 3) {
      // With an empty index list the vertices are taken three at a time, as they stand. One
      // triangle per call keeps both renderers in the same layer order.
      backend.DrawTriangles(tex, std::span(v).subspan(t, 3), {}, c.blend);
      reference::DrawTriangle(expected, tex ? &tex->image() : nullptr, c.filter, v[t], v[t + 1], v[t + 2], c.blend);
    }
    const Image& got = backend.output();
    // Plain opaque colours come out exactly: the same pixels covered, the same bytes. Additive
    // layers keep the rounding of the ones under them (nothing fades it): a step more there.
    const int tolerance = c.texture == T::none && !c.translucent && !c.gradientColours ? 0
                          : c.blend == BlendMode::additive                               ? 4
                                                                                         : 3;
    // The largest difference in any channel of any pixel, so a single pixel covered wrongly is
    // enough to fail the scene.
    int worst = 0;
    for (int y = 0; y < SIZE; ++y)
      for (int x = 0; x < SIZE; ++x) {
        Color32 g = got.GetPixel(x, y), e = expected.GetPixel(x, y);
        int d = std::max({std::abs(g.r - e.r), std::abs(g.g - e.g), std::abs(g.b - e.b), std::abs(g.a - e.a)});
        worst = std::max(worst, d);
      }
    EXPECT_LE(worst, tolerance) << "scene " << i;
  }
}

// Sprites as the game draws them, on a texture of plain stretches (which the back end fills as
// one colour or skips) beside sharp steps and noise: magnified, shrunk, mirrored and turned a
// quarter, as a panel's stretched middle, in both filters and blends. A fill that ran past the
// end of its stretch would be off by far more than rounding.
TEST(SoftwareRenderBackendTest, DrawsSpritesOfPlainStretchesAsThePerPixelReferenceDoes) {
  constexpr int W = 16, H = 12, SIZE = 96;
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Color32 p;
      // The order of these cases matters: clear texels win in columns 12 to 15, so the stripe in
      // row 7 ends at column 11, and the noisy column cuts through it. The colours of clear texels
      // still count, since bilinear sampling mixes colour and alpha separately and they tint the
      // border beside column 11.
      if (x >= 12)
        p = {static_cast<std::uint8_t>(byte(rng)), 40, 90, 0};  // clear, of varying colours
      else if (x == 5 && y > 2)
        p = {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)), 10, 255};  // a noisy column
      else if (y == 7)
        p = {250, 240, 20, 200};  // a translucent stripe
      else
        p = x < 8 ? Color32{30, 160, 90, 255} : Color32{200, 60, 40, 255};
      rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
  struct Sprite {
    Rect box;
    // One uv for each corner, because a quarter turn cannot be written as the two opposite corners
    // that Quad takes.
    Vector2 uv[4];  // at the corners top-left, top-right, bottom-right, bottom-left
  };
  // The middle piece spans u from 0.47 to 0.53, which is 7.52 to 8.48 in texels: the step between
  // columns 7 and 8 is spread over 71 pixels.
  const Sprite sprites[] = {
      {{3.3f, 2.6f, 61.7f, 47.3f}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},                  // magnified
      {{50.2f, 4.1f, 11.3f, 8.7f}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},                  // shrunk
      {{7.7f, 40.4f, 43.1f, 29.9f}, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},                 // mirrored
      {{44.6f, 50.3f, 37.9f, 41.2f}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},                // a quarter turn
      {{20.1f, 70.7f, 71.3f, 22.9f}, {{0.47f, 0.1f}, {0.53f, 0.1f}, {0.53f, 0.9f}, {0.47f, 0.9f}}},  // a middle
      {{60.4f, 20.2f, 33.9f, 27.6f}, {{1, 1}, {1, 0}, {0, 0}, {0, 1}}},                // turned the other way
  };
  // Untinted, tinted but opaque, and translucent.
  const Color tints[] = {Color::white(), {0.8f, 0.5f, 1.0f, 1}, {1, 1, 1, 0.55f}};
  for (auto filter : {FilterMode::bilinear, FilterMode::point})
    for (auto blend : {BlendMode::alpha, BlendMode::additive})
      for (size_t k = 0; k < std::size(tints); ++k) {
        // Made anew for each combination, so that the first frame meets a texture the back end has
        // not seen.
        auto tex = Texture::Create(*Image::FromRGBA(W, H, rgba), filter);
        SoftwareRenderBackend backend(SIZE, SIZE);
        const Color ground{0.3f, 0.2f, 0.5f, 1};
        Image expected(SIZE, SIZE, Color32::From(ground));
        // Two frames: a texture seen before is drawn with its tables of plain stretches.
        for (int frame = 0; frame < 2; ++frame) {
          backend.Clear(ground);
          for (const Sprite& s : sprites) {
            const Rect& r = s.box;
            Vertex v[4] = {{{r.x, r.y}, s.uv[0], tints[k]},
                           {{r.x + r.width, r.y}, s.uv[1], tints[k]},
                           {{r.x + r.width, r.y + r.height}, s.uv[2], tints[k]},
                           {{r.x, r.y + r.height}, s.uv[3], tints[k]}};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int t = 0; t < 6; t += 3) {
              Vertex tri[3] = {v[order[t]], v[order[t + 1]], v[order[t + 2]]};
              backend.DrawTriangles(tex, tri, {}, blend);
              // The reference is drawn once. Clear takes the back end back to the same ground, so
              // both frames are held to this one picture.
              if (frame == 0) reference::DrawTriangle(expected, &tex->image(), filter, tri[0], tri[1], tri[2], blend);
            }
          }
          const Image& got = backend.output();
          int worst = 0;
          for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
              Color32 g = got.GetPixel(x, y), e = expected.GetPixel(x, y);
              worst = std::max({worst, std::abs(g.r - e.r), std::abs(g.g - e.g), std::abs(g.b - e.b), std::abs(g.a - e.a)});
            }
          EXPECT_LE(worst, blend == BlendMode::additive ? 4 : 3)
              << (filter == FilterMode::point ? "point" : "bilinear") << ", tint " << k << ", frame " << frame;
          backend.EndFrame();
        }
      }
}

TEST(SoftwareRenderBackendTest, DrawsTheSamePictureOnOneThreadAndOnSeveral) {
  constexpr int SIZE = 400;
  std::mt19937 rng(11);
  const Scene scene{Scene::Tex::noise, engine::FilterMode::bilinear, true, true, BlendMode::alpha};
  TexturePtr tex = SceneTexture(rng, scene);
  std::vector<Vertex> v = RandomTriangles(rng, scene, 300, SIZE);
  // Each call starts from a new back end and replays the same vertices. As t goes up in threes,
  // every second triangle is textured and every fifth is additive.
  auto draw = [&](int threads) {
    SoftwareRenderBackend b(SIZE, SIZE);
    b.SetThreads(threads);
    b.Clear({0.1f, 0.2f, 0.3f, 1});
    for (size_t t = 0; t + 2 < v.size(); t += 3)
      b.DrawTriangles(t % 2 ? tex : nullptr, std::span(v).subspan(t, 3), {}, t % 5 ? BlendMode::alpha : BlendMode::additive);
    return b.output().bytes();
  };
  // Blending depends on order, so equal bytes require each pixel to receive its layers in the
  // order they were submitted, however the work is shared out.
  const auto one = draw(1);
  EXPECT_EQ(draw(4), one);
  EXPECT_EQ(draw(3), one);
}

// A texture seen in an earlier frame is drawn with its tables of plain stretches: byte for byte
// what the first frame drew without them, at any scale, mirrored or not, in either filter.
TEST(SoftwareRenderBackendTest, TablesOfPlainStretchesChangeNoPixel) {
  constexpr int W = 24, H = 20, SIZE = 90;
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Plain areas of three sorts, clear, opaque and half transparent, with noise in columns 21
      // to 23. The right-hand block changes only its alpha at row 10, a step that a comparison of
      // colours without alpha would miss.
      Color32 p = x < 3 || y < 2 ? Color32{static_cast<std::uint8_t>(byte(rng)), 0, 0, 0}          // clear
                  : x > 20       ? Color32{static_cast<std::uint8_t>(byte(rng)), 90, 30, 255}     // noise
                  : x < 12       ? Color32{250, 120, 90, 255}
                                 : Color32{200, 100, 80, static_cast<std::uint8_t>(y < 10 ? 255 : 128)};
      rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
  // Quads may start off the picture and measure between a fifth and four times the texture: 4.8 to
  // 96 pixels wide.
  std::uniform_real_distribution<float> pos(-20, SIZE - 10), scale(0.2f, 4.0f), unit(0, 1);
  for (auto filter : {FilterMode::bilinear, FilterMode::point})
    for (int round = 0; round < 12; ++round) {
      auto tex = Texture::Create(*Image::FromRGBA(W, H, rgba), filter);
      SoftwareRenderBackend b(SIZE, SIZE);
      // The second frame repeats the first exactly; with redrawing of changes on there would be
      // nothing to draw, and the tables would go untried.
      b.SetRedrawChangesOnly(false);
      std::vector<std::uint8_t> first;
      std::vector<Rect> boxes;
      std::vector<std::pair<Vector2, Vector2>> uvs;
      for (int q = 0; q < 6; ++q) {
        boxes.push_back({pos(rng), pos(rng), W * scale(rng), H * scale(rng)});
        // One corner comes from the lower half of the uv range and the other from the upper, so
        // only the swap below can mirror a quad.
        Vector2 a{unit(rng) * 0.5f, unit(rng) * 0.5f}, c{0.5f + unit(rng) * 0.5f, 0.5f + unit(rng) * 0.5f};
        if (q % 3 == 1) std::swap(a.x, c.x);  // mirrored
        uvs.push_back({a, c});
      }
      for (int frame = 0; frame < 2; ++frame) {
        b.Clear({0.1f, 0.1f, 0.2f, 1});
        for (size_t q = 0; q < boxes.size(); ++q)
          Quad(b, boxes[q], {1, 1, 1, q % 2 ? 0.7f : 1.0f}, tex, BlendMode::alpha, uvs[q].first, uvs[q].second);
        b.EndFrame();
        if (frame == 0) {
          // Has to be a copy, since the next frame overwrites the output.
          first = b.output().bytes();
          continue;
        }
        const auto& again = b.output().bytes();
        size_t differ = 0, at = 0;
        // The increment runs only on a mismatch, so differ counts differing bytes and at keeps the
        // pixel of the first one. Four bytes make a pixel: byte 364 is pixel 91, column 1 of row 1
        // at a width of 90.
        for (size_t k = 0; k < again.size(); ++k)
          if (again[k] != first[k] && differ++ == 0) at = k / 4;
        EXPECT_EQ(differ, 0u) << (filter == FilterMode::point ? "point" : "bilinear") << ", round " << round
                              << ", first at " << at % SIZE << "," << at / SIZE;
      }
    }
}

// A frame of sprites, drawn again and again with changes between: only the boxes round what
// changed are drawn again, and the picture is byte for byte a whole redraw's.
TEST(SoftwareRenderBackendTest, RedrawingOnlyTheChangesDrawsWhatAWholeRedrawDraws) {
  constexpr int SIZE = 120;
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> rgba;
  // Every third texel gets a random alpha and the others are opaque.
  for (int i = 0; i < 8 * 8; ++i)
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)), 120,
                             static_cast<std::uint8_t>(i % 3 ? 255 : byte(rng))});
  auto tex = Texture::Create(*Image::FromRGBA(8, 8, rgba), FilterMode::bilinear);
  struct Sprite {
    Rect box;
    Color colour;
    bool textured;
    BlendMode blend;
  };
  std::vector<Sprite> sprites;
  std::uniform_real_distribution<float> pos(-10, SIZE - 20), side(4, 40), unit(0, 1);
  for (int i = 0; i < 30; ++i)
    sprites.push_back({{pos(rng), pos(rng), side(rng), side(rng)},
                       {unit(rng), unit(rng), unit(rng), i % 4 ? 1.0f : 0.5f},
                       i % 2 == 0,
                       i % 7 ? BlendMode::alpha : BlendMode::additive});
  Color ground{0.1f, 0.2f, 0.3f, 1};
  // Reads the sprites, ground and texture by reference, so one function draws the current state
  // into either back end. EndFrame comes before the pixels are read, and the result is a copy.
  auto draw = [&](SoftwareRenderBackend& b) {
    b.Clear(ground);
    for (const Sprite& s : sprites) Quad(b, s.box, s.colour, s.textured ? tex : nullptr, s.blend);
    b.EndFrame();
    return b.output().bytes();
  };
  SoftwareRenderBackend changesOnly(SIZE, SIZE);
  // The mode has to be on without being asked for; the limits on the redrawn share below rest on
  // it.
  ASSERT_TRUE(changesOnly.redrawChangesOnly());
  struct Step {
    const char* what;
    std::function<void()> change;
    // A limit of 0 demands that nothing is drawn again, while 1 leaves the share open and tests
    // the picture alone.
    double mostRedrawn;  // share of the pixels drawn again at most
  };
  // The changes add up, each starting from what the last one left. A sprite is at most 40 × 40 of
  // 120 × 120 pixels, about 11%, so its old and new boxes stay under 0.3 together. Erasing sprite
  // 3 moves all later ones up a place in the list, and the same limit requires that they do not
  // count as changed. Swapping two sprites alters nothing but the order, and editing the texture
  // nothing in the sprites themselves.
  const Step steps[] = {
      {"first frame", [] {}, 1},
      {"nothing changed", [] {}, 0},
      {"one sprite moved a little", [&] { sprites[5].box.x += 1.3f; }, 0.3},
      {"one sprite's colour", [&] { sprites[8].colour.g = 0.9f; }, 0.3},
      {"a sprite added on top", [&] { sprites.push_back({{50.5f, 60.2f, 12, 9}, {1, 1, 1, 0.6f}, true, BlendMode::alpha}); }, 0.3},
      {"a sprite taken away", [&] { sprites.erase(sprites.begin() + 3); }, 0.3},
      {"two overlapping ones swapped", [&] { std::swap(sprites[10], sprites[11]); }, 1},
      {"the texture's pixels changed", [&] { tex->EditImage().SetPixel(2, 3, {255, 0, 0, 255}); }, 1},
      {"a sprite moved off the picture", [&] { sprites[0].box.x = -200; }, 0.5},
      {"everything moved", [&] { for (auto& s : sprites) s.box.y += 2.5f; }, 1},
      {"the clear colour", [&] { ground = {0.3f, 0.1f, 0.1f, 1}; }, 1},
      {"back as it was a frame ago", [] {}, 0},
  };
  for (const Step& step : steps) {
    step.change();
    // Drawn once in each step, so the frame it compares with is the previous step's.
    const auto got = draw(changesOnly);
    // A new back end has no earlier frame to lean on, which makes its picture the measure.
    SoftwareRenderBackend whole(SIZE, SIZE);
    whole.SetRedrawChangesOnly(false);
    EXPECT_EQ(got, draw(whole)) << step.what;
    EXPECT_LE(changesOnly.lastRedrawnShare(), step.mostRedrawn) << step.what;
  }
}

}  // namespace
