/*
 * Draws small scenes through the SDL back end into a surface in memory and compares what it reads
 * back with the software back end's picture or with known colours. The camera and objects come
 * from RenderTest; Graphics::RenderFrame draws them into the back end it is given, and ReadOutput
 * then fetches the result. Surface, renderer and back end each rest on the one before, so they are
 * made in that order and released in reverse.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SdlRenderBackend.h"

using namespace engine;

namespace {

// SDL's own software renderer drawing into a surface: the window back end's code path, without a display.
class SdlRenderBackendTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    surface = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_RGBA32);
    // A fatal failure here skips the test body but not TearDown, which is why TearDown checks both
    // pointers for null.
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    backend = std::make_unique<SdlRenderBackend>(renderer);
  }
  void TearDown() override {
    // Must come first: the back end was built on the renderer, and left to the member's own
    // destructor it would outlive it.
    backend.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    RenderTest::TearDown();
  }
  void BuildScene() {
    camera->backgroundColor = {0.2f, 0.1f, 0.3f, 1};
    Square({1, 0, 0, 1}, {-2, 2}, 3);
    auto* half = Square({0, 1, 0, 0.5f}, {-1, 1}, 3);
    // The green square overlaps the red one; the higher order puts it on top, so blending shows in
    // the overlap.
    half->sortingOrder = 1;
    auto* turned = Square({1, 1, 0, 1}, {2, -2}, 2);
    turned->transform().SetLocalRotation(30);
    auto* quads = Square(Color::white(), {2, 2});
    quads->sprite = ProceduralSprites::FromPixels(
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, 1, {0.5f, 0.5f}, FilterMode::point);
    // Four different colours make a missing or doubled mirroring visible.
    quads->flipX = true;
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-4, -4, 0}, {0, -3, 0}, {-1, -1, 0}});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = {0, 1, 1, 1};
    line->endColor = {0, 1, 1, 1};
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderBackend> backend;
};

TEST_F(SdlRenderBackendTest, DrawsTheSamePictureAsTheSoftwareBackEnd) {
  BuildScene();
  Image soft = Render();
  EXPECT_EQ(backend->outputWidth(), SIZE);
  Graphics::RenderFrame(*backend);
  auto sdl = backend->ReadOutput();
  ASSERT_TRUE(sdl.has_value());
  ASSERT_EQ(sdl->width(), soft.width());
  int differing = 0;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x)
      if (!Near(sdl->GetPixel(x, y), soft.GetPixel(x, y), 6)) ++differing;
  RecordProperty("differing", differing);
  // Edges may fall on different pixels; the picture must be the same.
  EXPECT_LT(differing, SIZE * SIZE * 3 / 100) << differing << " pixels differ";
  // Spot checks with a tighter tolerance: {-2, 1.8} is where green lies over red, {4, 4} is bare
  // background.
  for (Vector2 p : {Vector2{-3, 3}, Vector2{-0.5f, 0.5f}, Vector2{-2, 1.8f}, Vector2{2, -2}, Vector2{1.5f, 2.5f},
                    Vector2{4, 4}, Vector2{-2, -3.5f}})
    EXPECT_TRUE(Near(At(*sdl, p), At(soft, p), 3)) << p.x << "," << p.y;
}

TEST_F(SdlRenderBackendTest, ReleasesTexturesWhenTheirSpritesGo) {
  auto* r = Square(Color::white());
  // A fresh sprite is needed, as White() keeps its sprite in a static pointer and would never let
  // the texture go.
  r->sprite = ProceduralSprites::SolidColor({0, 0, 1, 1});
  Graphics::RenderFrame(*backend);
  EXPECT_EQ(backend->textureCount(), 1u);
  EXPECT_TRUE(Near(At(*backend->ReadOutput(), {0, 0}), C32(0, 0, 1)));
  // This drops the test's only reference; the count is checked after another frame has been drawn.
  r->sprite = nullptr;
  Graphics::RenderFrame(*backend);
  EXPECT_EQ(backend->textureCount(), 0u);
}

TEST_F(SdlRenderBackendTest, RendersIntoTargetTextures) {
  auto rt = RenderTexture::Create(10, 10);
  auto* cam = GameObject::Create("Texture camera")->AddComponent<Camera>();
  cam->targetTexture = rt;
  cam->backgroundColor = {1, 0, 1, 1};
  // With an empty mask the camera leaves just its magenta background in the texture.
  cam->cullingMask = 0;
  auto* shown = Square(Color::white(), {0, 0}, 1);
  shown->sprite = Sprite::Create(rt->texture(), {}, {0.5f, 0.5f}, 5);  // 2 × 2 units
  Graphics::RenderFrame(*backend);
  EXPECT_EQ(rt->renderCount(), 1);
  // Magenta after a single frame means the target was filled before the main camera drew the
  // square showing it.
  EXPECT_TRUE(Near(At(*backend->ReadOutput(), {0, 0}), C32(1, 0, 1)));
}

}  // namespace
