#include "engine/render/PartialRedrawBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/render/SdlRenderBackend.h"

using namespace engine;

namespace {

constexpr int W = 120, H = 90;
// SDL's software renderer blits an upright textured quad as a scaled rectangle, whose texels shift
// when it is clipped; the window's GL renderer draws triangles, which a clip only cuts. The quads
// lean a hundredth of a pixel so that the software renderer draws them as triangles too.
constexpr float LEAN = 0.01f;

// One quad of a test frame, in output pixels.
struct Quad {
  float x, y, w, h;
  Color color;
  int texture = -1;  // index into the test's textures, -1: plain colour
  BlendMode blend = BlendMode::alpha;
};

struct Frame {
  Color background{0.1f, 0.2f, 0.3f, 1};
  std::vector<Quad> quads;
  int liveQuad = -1;  // this quad shows the render texture, drawn first with liveColor
  Color liveColor{1, 0, 0, 1};
};

// SDL's software renderer on a surface, which keeps its pixels between frames as a window's
// surface does.
struct Output {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SdlRenderBackend backend{renderer};
  ~Output() {
    backend.ReleaseAll();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

class PartialRedrawBackendTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_NE(whole.renderer, nullptr) << SDL_GetError();
    ASSERT_NE(partial.renderer, nullptr) << SDL_GetError();
    redraw.SetBackBufferKept(GetParam());
    for (int k = 0; k < 2; ++k) {
      Image img(4, 4);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          img.SetPixel(x, y, Color32{static_cast<std::uint8_t>(60 * x + 20 * k), static_cast<std::uint8_t>(60 * y),
                                     static_cast<std::uint8_t>(200 - 40 * k), 255});
      textures.push_back(Texture::Create(std::move(img), FilterMode::point));
    }
  }

  void Draw(RenderBackend& b, const Frame& f) {
    if (f.liveQuad >= 0) {
      b.SetTarget(live.get());
      b.Clear(f.liveColor);
    }
    b.SetTarget(nullptr);
    b.Clear(f.background);
    for (size_t i = 0; i < f.quads.size(); ++i) {
      const Quad& q = f.quads[i];
      TexturePtr t = static_cast<int>(i) == f.liveQuad ? live->texture()
                     : q.texture >= 0                  ? textures[static_cast<size_t>(q.texture)]
                                                       : nullptr;
      Vertex v[4] = {{{q.x, q.y}, {0, 0}, q.color},
                     {{q.x + q.w, q.y}, {1, 0}, q.color},
                     {{q.x + q.w, q.y + q.h}, {1, 1}, q.color},
                     {{q.x + LEAN, q.y + q.h}, {0, 1}, q.color}};
      const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
      b.DrawTriangles(t, v, idx, q.blend);
    }
    b.EndFrame();
  }

  // Draws the frame whole into one output and through the partial back end into the other, and
  // compares every pixel.
  ::testing::AssertionResult Same(const Frame& f) {
    Draw(whole.backend, f);
    Draw(redraw, f);
    std::optional<Image> a = whole.backend.ReadOutput(), b = partial.backend.ReadOutput();
    if (!a || !b) return ::testing::AssertionFailure() << "no picture";
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (!(a->GetPixel(x, y) == b->GetPixel(x, y))) {
          Color32 p = a->GetPixel(x, y), q = b->GetPixel(x, y);
          return ::testing::AssertionFailure()
                 << "pixel " << x << "," << y << ": whole (" << int(p.r) << "," << int(p.g) << "," << int(p.b)
                 << ") partial (" << int(q.r) << "," << int(q.g) << "," << int(q.b) << ")";
        }
    // Where the back buffer is not kept, what the window holds after a present is anyone's guess.
    if (!GetParam()) SDL_FillRect(partial.surface, nullptr, SDL_MapRGB(partial.surface->format, 255, 0, 255));
    return ::testing::AssertionSuccess();
  }

  static Frame Scene() {
    Frame f;
    f.quads = {{5, 5, 50, 40, {1, 0.5f, 0, 1}},
               {30, 20, 40, 40, {0, 1, 0, 0.5f}},
               {70, 10, 30, 30, {1, 1, 1, 1}, 0},
               {60, 50, 40, 30, {0.3f, 0.3f, 1, 0.6f}, -1, BlendMode::additive},
               {10, 60, 20, 20, {1, 1, 1, 0.8f}, 1},
               {100, 70, 12, 12, {1, 0, 1, 1}}};
    return f;
  }

  Output whole, partial;
  PartialRedrawBackend redraw{partial.backend};
  std::vector<TexturePtr> textures;
  RenderTexturePtr live = RenderTexture::Create(8, 8);
};

TEST_P(PartialRedrawBackendTest, EachChangeDrawsWhatAWholeFrameDrawsAndLittleMore) {
  struct Case {
    const char* name;
    void (*change)(Frame&, std::vector<TexturePtr>&);
    long long mostPixels;  // redrawn at most (the whole output is W * H = 10,800)
  };
  const Case cases[] = {
      {"nothing", [](Frame&, std::vector<TexturePtr>&) {}, 0},
      {"a quad moves", [](Frame& f, std::vector<TexturePtr>&) { f.quads[5].x -= 6; }, 20 * 14},
      {"a translucent quad over others changes colour",
       [](Frame& f, std::vector<TexturePtr>&) { f.quads[1].color = {0, 0, 1, 0.5f}; }, 42 * 42},
      {"a quad comes between others",
       [](Frame& f, std::vector<TexturePtr>&) {
         f.quads.insert(f.quads.begin() + 2, Quad{40, 30, 10, 10, {1, 1, 0, 0.7f}});
       },
       12 * 12},
      {"a quad goes", [](Frame& f, std::vector<TexturePtr>&) { f.quads.erase(f.quads.begin() + 4); }, 22 * 22},
      {"two quads change places in the order",
       [](Frame& f, std::vector<TexturePtr>&) { std::swap(f.quads[0], f.quads[1]); }, 67 * 57},
      {"a texture's pixels change in place",
       [](Frame&, std::vector<TexturePtr>& t) { t[0]->EditImage().SetPixel(1, 1, Color32{0, 0, 0, 255}); }, 32 * 32},
      {"the background changes", [](Frame& f, std::vector<TexturePtr>&) { f.background = {0.5f, 0.5f, 0.5f, 1}; },
       W * H},
      {"changes in every corner",
       [](Frame& f, std::vector<TexturePtr>&) {
         for (Quad& q : f.quads) q.y += 1;
       },
       W * H},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f = Scene();
    ASSERT_TRUE(Same(f));
    ASSERT_TRUE(Same(f));  // the kept picture is up to date
    c.change(f, textures);
    ASSERT_TRUE(Same(f));
    EXPECT_LE(redraw.redrawnPixels(), c.mostPixels);
    EXPECT_LE(redraw.redrawnRects().size(), PartialRedrawBackend::MAX_RECTS);
    ASSERT_TRUE(Same(f));
  }
}

TEST_P(PartialRedrawBackendTest, WhatARenderTextureShowsIsDrawnAgainEveryFrame) {
  Frame f = Scene();
  f.liveQuad = 2;
  ASSERT_TRUE(Same(f));
  ASSERT_TRUE(Same(f));
  // Only the texture's pixels change: no draw into the window differs.
  f.liveColor = {0, 0, 1, 1};
  ASSERT_TRUE(Same(f));
  EXPECT_FALSE(redraw.drewWhole());
  EXPECT_LE(redraw.redrawnPixels(), 32 * 32);
}

TEST_P(PartialRedrawBackendTest, InvalidatedOrResizedItDrawsTheWholeFrame) {
  Frame f = Scene();
  ASSERT_TRUE(Same(f));  // the first frame changes everything: drawn to the window directly
  EXPECT_TRUE(redraw.drewWhole());
  ASSERT_TRUE(Same(f));  // settled: drawn whole into the kept picture
  EXPECT_TRUE(redraw.drewWhole());
  ASSERT_TRUE(Same(f));
  EXPECT_FALSE(redraw.drewWhole());
  EXPECT_EQ(redraw.redrawnPixels(), 0);
  // Something else drew into the window (a screenshot's frame, a window uncovered).
  SDL_SetRenderDrawColor(partial.renderer, 255, 255, 255, 255);
  SDL_RenderClear(partial.renderer);
  redraw.Invalidate();
  ASSERT_TRUE(Same(f));
  EXPECT_TRUE(redraw.drewWhole());
  ASSERT_TRUE(Same(f));
  EXPECT_FALSE(redraw.drewWhole());
}

TEST_P(PartialRedrawBackendTest, RandomEditsKeepThePictureExact) {
  std::mt19937 rng(7);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Frame f = Scene();
  int partialFrames = 0;
  for (int frame = 0; frame < 120; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    for (int edits = pick(3); edits >= 0; --edits) {
      const int n = static_cast<int>(f.quads.size());
      switch (pick(6)) {
        case 0:
          if (n) f.quads[static_cast<size_t>(pick(n))].x += static_cast<float>(pick(9) - 4) * 0.75f;
          break;
        case 1:
          if (n) f.quads[static_cast<size_t>(pick(n))].color.a = static_cast<float>(pick(5)) / 4.0f;
          break;
        case 2:
          if (n < 14)
            f.quads.insert(f.quads.begin() + pick(n + 1),
                           Quad{static_cast<float>(pick(W)) - 5, static_cast<float>(pick(H)) - 5, 4.5f + pick(20),
                                3.25f + pick(20), {1, 0.2f * static_cast<float>(pick(5)), 0, 0.5f}, pick(3) - 1});
          break;
        case 3:
          if (n > 1) f.quads.erase(f.quads.begin() + pick(n));
          break;
        case 4:
          if (n > 1) std::swap(f.quads[static_cast<size_t>(pick(n))], f.quads[static_cast<size_t>(pick(n))]);
          break;
        default:
          break;  // a frame like the last
      }
    }
    ASSERT_TRUE(Same(f));
    if (!redraw.drewWhole()) ++partialFrames;
  }
  // Small edits are drawn as small changes, not as whole frames.
  EXPECT_GT(partialFrames, 60);
}

INSTANTIATE_TEST_SUITE_P(BackBuffer, PartialRedrawBackendTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Kept" : "Undefined"; });

}  // namespace
