#include <gtest/gtest.h>

#include <set>

#include "RenderTestSupport.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRenderBackend.h"

using namespace engine;

namespace {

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
      if (p.r == 0) continue;
      values.insert(p.r);
      ++covered;
      // Covered pixels have their centres inside the quad.
      EXPECT_GT(x + 0.5f, 2.3f);
      EXPECT_LT(x + 0.5f, 15.2f);
      EXPECT_GT(y + 0.5f, 3.7f);
      EXPECT_LT(y + 0.5f, 12.8f);
    }
  EXPECT_EQ(values, std::set<int>{128});
  EXPECT_EQ(covered, 13 * 9);
}

struct BlendCase {
  Color destination;
  Color source;
  BlendMode blend;
  Color expected;
};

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
    SoftwareRenderBackend b(4, 4);
    b.Clear(c.destination);
    Quad(b, {0, 0, 4, 4}, c.source, nullptr, c.blend);
    EXPECT_TRUE(Near(b.output().GetPixel(1, 1), Color32::From(c.expected), 1, true));
  }
}

TEST(SoftwareRenderBackendTest, PointSamplingIsSharpAndBilinearBlends) {
  auto img = Image::FromRGBA(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
  auto tex = Texture::Create(*img, FilterMode::point);
  SoftwareRenderBackend b(100, 1);
  Quad(b, {0, 0, 100, 1}, Color::white(), tex);
  EXPECT_EQ(b.output().GetPixel(49, 0).r, 0);
  EXPECT_EQ(b.output().GetPixel(50, 0).r, 255);

  tex->filterMode = FilterMode::bilinear;
  Quad(b, {0, 0, 100, 1}, Color::white(), tex);
  EXPECT_EQ(b.output().GetPixel(10, 0).r, 0);  // before the first texel's centre: clamped
  EXPECT_EQ(b.output().GetPixel(90, 0).r, 255);
  EXPECT_NEAR(b.output().GetPixel(50, 0).r, 130, 4);  // halfway between the texel centres
  EXPECT_LT(b.output().GetPixel(40, 0).r, b.output().GetPixel(60, 0).r);
}

TEST(SoftwareRenderBackendTest, InterpolatesVertexColoursAndTintsTextures) {
  SoftwareRenderBackend b(10, 10);
  b.Clear(Color::black());
  Vertex v[3] = {{{0, 0}, {}, {1, 0, 0, 1}}, {{20, 0}, {}, {0, 0, 1, 1}}, {{0, 20}, {}, {1, 0, 0, 1}}};
  std::uint32_t idx[3] = {0, 1, 2};
  b.DrawTriangles(nullptr, v, idx, BlendMode::alpha);
  Color32 left = b.output().GetPixel(0, 0), right = b.output().GetPixel(9, 0);
  EXPECT_GT(left.r, 240);
  EXPECT_NEAR(right.r, 128, 8);
  EXPECT_NEAR(right.b, 128, 8);

  auto tex = Texture::Create(Image(2, 2, {255, 255, 255, 255}));
  Quad(b, {0, 0, 10, 10}, {0.5f, 1, 0, 1}, tex);
  EXPECT_TRUE(Near(b.output().GetPixel(5, 5), C32(0.5f, 1, 0)));
}

TEST(SoftwareRenderBackendTest, DrawsIntoARenderTextureAndBumpsItsVersion) {
  SoftwareRenderBackend b(8, 8);
  auto rt = RenderTexture::Create(4, 4);
  auto before = rt->texture()->version();
  b.SetTarget(rt.get());
  b.Clear({0, 1, 0, 1});
  Quad(b, {0, 0, 2, 4}, {1, 0, 0, 1});
  b.SetTarget(nullptr);
  EXPECT_GT(rt->texture()->version(), before);
  EXPECT_TRUE(Near(rt->texture()->image().GetPixel(0, 0), C32(1, 0, 0)));
  EXPECT_TRUE(Near(rt->texture()->image().GetPixel(3, 3), C32(0, 1, 0)));
  EXPECT_EQ(b.output().GetPixel(0, 0).a, 0);  // the output was not touched
}

TEST(SoftwareRenderBackendTest, IgnoresDegenerateAndOutOfRangeTriangles) {
  SoftwareRenderBackend b(8, 8);
  b.Clear(Color::black());
  Vertex v[3] = {{{0, 0}, {}, Color::white()}, {{8, 8}, {}, Color::white()}, {{4, 4}, {}, Color::white()}};
  std::uint32_t bad[3] = {0, 1, 7};
  std::uint32_t flat[3] = {0, 1, 2};
  b.DrawTriangles(nullptr, v, bad, BlendMode::alpha);
  b.DrawTriangles(nullptr, v, flat, BlendMode::alpha);
  Quad(b, {-50, -50, 20, 20}, Color::white());  // wholly off the picture
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(b.output().GetPixel(x, y).r, 0);
}

}  // namespace
