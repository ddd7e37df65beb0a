#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

namespace {

class CameraTest : public RenderTest {};

TEST_F(CameraTest, PixelSizeAspectAndViewFollowTheOutput) {
  Graphics::SetOutputSize(200, 100);
  EXPECT_EQ(camera->pixelWidth(), 200);
  EXPECT_EQ(camera->pixelHeight(), 100);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 10.0f);
  EXPECT_EQ(camera->viewSize(), (Vector2{20, 10}));
  camera->SetAspect(1);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
  camera->ResetAspect();
  camera->targetTexture = RenderTexture::Create(64, 32);
  EXPECT_EQ(camera->pixelWidth(), 64);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
}

struct ViewCase {
  Vector2 cameraPosition;
  float cameraRotation;
  float size;
  Vector3 world;
  Vector3 screen;  // expected
};

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
  const ViewCase cases[] = {
      {{0, 0}, 0, 5, {0, 0, 0}, {50, 50, 0}},
      {{0, 0}, 0, 5, {-5, -5, 0}, {0, 0, 0}},
      {{0, 0}, 0, 5, {5, 5, 0}, {100, 100, 0}},
      {{3, -2}, 0, 5, {3, -2, 0}, {50, 50, 0}},
      {{0, 0}, 0, 2.5f, {1, 0, 0}, {70, 50, 0}},
      {{0, 0}, 90, 5, {0, 1, 0}, {60, 50, 0}},  // a turned camera sees the world turned back
      {{1, 1}, 0, 10, {2, 1, 5}, {55, 50, 15}},
  };
  for (const auto& c : cases) {
    camera->transform().SetLocalPosition({c.cameraPosition.x, c.cameraPosition.y, -10});
    camera->transform().SetLocalRotation(c.cameraRotation);
    camera->orthographicSize = c.size;
    Vector3 s = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, c.world.z + 10, 1e-4f);
    Vector3 back = camera->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    EXPECT_NEAR(back.z, c.world.z, 1e-4f);
    Vector3 v = camera->WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.screen.x / 100, 1e-5f);
    Vector3 w = camera->ViewportToWorldPoint(v);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
  }
}

TEST_F(CameraTest, MovingOrZoomingTheCameraMovesThePicture) {
  Square({1, 0, 0, 1}, {2, 0});
  camera->transform().SetLocalPosition({2, 0, -10});
  Image img = Render();
  EXPECT_TRUE(Near(img.GetPixel(50, 50), C32(1, 0, 0)));
  EXPECT_TRUE(Near(img.GetPixel(44, 50), C32(0, 0, 0)));
  camera->orthographicSize = 1;  // fifty pixels per unit: the square fills the middle
  img = Render();
  EXPECT_TRUE(Near(img.GetPixel(26, 50), C32(1, 0, 0)));
  EXPECT_TRUE(Near(img.GetPixel(73, 74), C32(1, 0, 0)));
  EXPECT_TRUE(Near(img.GetPixel(24, 50), C32(0, 0, 0)));
  EXPECT_TRUE(Near(img.GetPixel(50, 24), C32(0, 0, 0)));
}

TEST_F(CameraTest, CamerasDrawByDepthAndHonourCullingMasks) {
  Square({1, 0, 0, 1}, {-2, 0});
  auto* onLayer8 = Square({0, 1, 0, 1}, {2, 0});
  onLayer8->gameObject().SetLayer(8);
  camera->cullingMask = ~(1u << 8);
  camera->backgroundColor = {0, 0, 0.5f, 1};
  camera->depth = 0;
  // A second camera over the first sees only layer 8 and keeps what is below.
  auto* overlay = GameObject::Create("Overlay")->AddComponent<Camera>();
  overlay->depth = 1;
  overlay->cullingMask = 1u << 8;
  overlay->clearFlags = CameraClearFlags::nothing;
  overlay->transform().SetLocalPosition({4, 0, 0});  // so layer 8's square shows at x = -2 on screen
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {-2, 0}), C32(0, 1, 0)));    // the overlay's square, drawn later, over the red one
  EXPECT_TRUE(Near(At(img, {2, 0}), C32(0, 0, 0.5f)));  // culled by the main camera
  overlay->depth = -1;                                  // now drawn first, then cleared away by the main camera
  img = Render();
  EXPECT_TRUE(Near(At(img, {-2, 0}), C32(1, 0, 0)));
}

TEST_F(CameraTest, NoCameraGivesABlackPicture) {
  Destroy(&camera->gameObject());
  RunFrames(1);
  Square({1, 0, 0, 1});
  Image img = Render();
  EXPECT_TRUE(Near(img.GetPixel(50, 50), C32(0, 0, 0)));
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraElseTheLowestOutputCamera) {
  auto* other = GameObject::Create("Other")->AddComponent<Camera>();
  other->depth = -5;
  auto* textureCam = GameObject::Create("Texture")->AddComponent<Camera>();
  textureCam->depth = -10;
  textureCam->targetTexture = RenderTexture::Create(8, 8);
  EXPECT_EQ(Camera::main(), other);
  camera->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), other);
  EXPECT_EQ(Camera::allCameras().size(), 2u);
}

TEST_F(CameraTest, ASecondaryCameraSnapshotsIntoATextureOnce) {
  auto rt = RenderTexture::Create(20, 20, "snapshot");
  auto* snap = GameObject::Create("Snapshot")->AddComponent<Camera>();
  snap->targetTexture = rt;
  snap->orthographicSize = 1;
  snap->backgroundColor = {0, 0, 1, 1};
  snap->transform().SetLocalPosition({20, 0, 0});
  snap->SetEnabled(false);  // renders only when asked
  auto* subject = Square({1, 1, 0, 1}, {20, 0});
  subject->transform().SetLocalScale(1);
  snap->Render();
  EXPECT_EQ(rt->renderCount(), 1);
  // The texture: yellow middle (one unit of a two-unit view), blue rim.
  EXPECT_TRUE(Near(rt->texture()->image().GetPixel(10, 10), C32(1, 1, 0)));
  EXPECT_TRUE(Near(rt->texture()->image().GetPixel(1, 1), C32(0, 0, 1)));

  // Shown by a sprite in the main view; moving the subject afterwards changes nothing.
  auto* screen = Square(Color::white(), {0, 0});
  screen->sprite = Sprite::Create(rt->texture(), {}, {0.5f, 0.5f}, 10);  // 2 × 2 units
  subject->transform().SetLocalPosition({25, 0, 0});
  Image img = Render();
  EXPECT_TRUE(Near(At(img, {0, 0}), C32(1, 1, 0)));
  EXPECT_TRUE(Near(At(img, {-0.9f, -0.9f}), C32(0, 0, 1)));
  EXPECT_EQ(rt->renderCount(), 1);
}

TEST_F(CameraTest, AnEnabledTextureCameraRendersEveryFrameBeforeTheOutput) {
  auto rt = RenderTexture::Create(10, 10);
  auto* live = GameObject::Create("Live")->AddComponent<Camera>();
  live->targetTexture = rt;
  live->depth = 100;  // depth orders output cameras; texture cameras still come first
  live->backgroundColor = {0, 1, 0, 1};
  live->cullingMask = 0;  // sees none of the scene, so it never samples itself
  auto* screen = Square(Color::white());
  screen->sprite = Sprite::Create(rt->texture(), {}, {0.5f, 0.5f}, 10);
  Image img = Render();
  EXPECT_EQ(rt->renderCount(), 1);
  EXPECT_TRUE(Near(At(img, {0, 0}), C32(0, 1, 0)));
  Render();
  EXPECT_EQ(rt->renderCount(), 2);
}

}  // namespace

namespace {

// Camera::main() and allCameras() come from a registry kept by the cameras going live and
// stopping; it must follow every change the old walk over all components saw.
TEST_F(CameraTest, MainAndAllCamerasFollowCamerasAddedSwitchedOffAndDestroyed) {
  EXPECT_EQ(Camera::main(), camera);
  auto* second = GameObject::Create("Second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{camera, second}));
  EXPECT_EQ(Camera::main(), camera);  // no tag: the lowest depth, the first made on a tie
  second->depth = -1;
  EXPECT_EQ(Camera::main(), second);
  second->depth = 0;
  auto* tagged = GameObject::Create("Tagged");
  tagged->SetTag("MainCamera");
  auto* third = tagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), third);
  third->SetEnabled(false);
  EXPECT_EQ(Camera::main(), camera);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{camera, second}));
  third->SetEnabled(true);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{camera, second, third}));
  tagged->SetActive(false);
  EXPECT_EQ(Camera::main(), camera);
  tagged->SetActive(true);
  EXPECT_EQ(Camera::main(), third);
  Destroy(third);  // gone at once for lookups, removed at the end of the frame
  EXPECT_EQ(Camera::main(), camera);
  RunFrames(1);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{camera, second}));
  Destroy(camera);
  RunFrames(1);
  EXPECT_EQ(Camera::main(), second);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{second});
}

// The draw list comes from the registry of live renderers.
TEST_F(CameraTest, DrawListFollowsRenderersAddedSwitchedOffAndDestroyed) {
  auto count = [] {
    DrawList list;
    Graphics::BuildDrawList(list);
    return list.items().size();
  };
  const size_t empty = count();
  SpriteRenderer* a = Square(Color{1, 0, 0, 1});
  SpriteRenderer* b = Square(Color{0, 1, 0, 1}, {2, 0});
  const size_t two = count();
  EXPECT_GT(two, empty);
  b->SetEnabled(false);
  const size_t one = count();
  EXPECT_LT(one, two);
  EXPECT_GT(one, empty);
  b->SetEnabled(true);
  EXPECT_EQ(count(), two);
  Destroy(&a->gameObject());
  EXPECT_EQ(count(), one);
  RunFrames(1);
  EXPECT_EQ(count(), one);
  Image img = Render();
  EXPECT_EQ(At(img, {2, 0}).g, 255);
  EXPECT_EQ(At(img, {0, 0}), Color32::From(BACKGROUND));
}

}  // namespace
