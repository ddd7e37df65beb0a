#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineTest.h"

// A 100 × 100 headless output seen by a camera of orthographic size 5 at the origin: ten pixels
// per unit, world (0, 0) at the corner between pixels 49 and 50.
class RenderTest : public EngineTest {
 protected:
  static constexpr int SIZE = 100;
  static constexpr engine::Color BACKGROUND{0, 0, 0, 1};

  void SetUp() override {
    EngineTest::SetUp();
    engine::Graphics::SetBackend(nullptr);
    engine::Graphics::SetOutputSize(SIZE, SIZE);
    engine::SortingLayers::ResetToDefaults();
    camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = BACKGROUND;
  }
  void TearDown() override {
    engine::SortingLayers::ResetToDefaults();
    EngineTest::TearDown();
  }

  // A sprite renderer on a new object, showing a one-unit white square tinted `color`.
  engine::SpriteRenderer* Square(engine::Color color, engine::Vector2 position = {0, 0}, float size = 1,
                                 engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create("Square", parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(size);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = White();
    r->color = color;
    return r;
  }
  static engine::SpritePtr White() {
    static engine::SpritePtr white = engine::ProceduralSprites::SolidColor();
    return white;
  }

  engine::Image Render() { return engine::Graphics::RenderToImage(); }

  // The pixel under a world point, as seen by the test camera.
  static engine::Color32 At(const engine::Image& img, const engine::Camera& cam, engine::Vector2 world) {
    engine::Vector3 s = cam.WorldToScreenPoint(world);
    return img.GetPixel(static_cast<int>(std::floor(s.x)), cam.pixelHeight() - 1 - static_cast<int>(std::floor(s.y)));
  }
  engine::Color32 At(const engine::Image& img, engine::Vector2 world) const { return At(img, *camera, world); }

  engine::Camera* camera = nullptr;
};

inline engine::Color32 C32(float r, float g, float b, float a = 1) { return engine::Color32::From({r, g, b, a}); }

// Cheap check for loops over whole pictures.
inline bool Close(engine::Color32 a, engine::Color32 b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Colours equal within `tolerance` levels per channel (alpha ignored unless asked).
inline ::testing::AssertionResult Near(engine::Color32 actual, engine::Color32 expected, int tolerance = 2,
                                       bool alpha = false) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance &&
      d(actual.b, expected.b) <= tolerance && (!alpha || d(actual.a, expected.a) <= tolerance))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                       << "," << int(actual.a) << ") expected (" << int(expected.r) << ","
                                       << int(expected.g) << "," << int(expected.b) << "," << int(expected.a) << ")";
}
