// A window showing a still screen is not drawn again: RenderFrameIfChanged draws only when what
// the frame is made of differs from the last frame it drew.
#include <gtest/gtest.h>

#include <functional>

#include "RenderTestSupport.h"
#include "engine/render/TextRenderer.h"

using namespace engine;

namespace {

class FrameChangeTest : public RenderTest {};

TEST_F(FrameChangeTest, DrawsAgainOnlyWhenSomethingSeenChanged) {
  SpriteRenderer* square = Square({1, 0, 0, 1});
  auto* text = GameObject::Create("Text")->AddComponent<TextRenderer>();
  text->text = "Play";
  auto picture = Texture::Create(Image(2, 2, {0, 255, 0, 255}));
  SpriteRenderer* pictured = Square(Color::white(), {2, 2});
  pictured->sprite = Sprite::Create(picture, {0, 0, 2, 2}, {0.5f, 0.5f}, 2);

  RenderBackend& b = Graphics::backend();
  const long long before = Graphics::framesRendered();
  EXPECT_TRUE(Graphics::RenderFrameIfChanged(b, false));  // nothing drawn yet
  EXPECT_FALSE(Graphics::RenderFrameIfChanged(b, false));
  EXPECT_FALSE(Graphics::RenderFrameIfChanged(b, false));
  EXPECT_EQ(Graphics::framesRendered(), before + 1);
  EXPECT_TRUE(Graphics::RenderFrameIfChanged(b, true));  // forced

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"a sprite moved a hundredth of a unit", [&] { square->transform().SetLocalPosition({0.01f, 0, 0}); }},
      {"a tint", [&] { square->color = {1, 0, 0, 0.9f}; }},
      {"a texture's pixels", [&] { picture->EditImage().SetPixel(0, 0, {0, 0, 255, 255}); }},
      {"a text", [&] { text->text = "Plays"; }},
      {"the camera", [&] { camera->orthographicSize = 5.5f; }},
      {"the background", [&] { camera->backgroundColor = {0, 0, 1, 1}; }},
      {"an object hidden", [&] { square->gameObject().SetActive(false); }},
      {"the output size", [&] { Graphics::SetOutputSize(SIZE, SIZE + 1); }},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_TRUE(Graphics::RenderFrameIfChanged(b, false)) << c.what;
    EXPECT_FALSE(Graphics::RenderFrameIfChanged(b, false)) << c.what << ", then nothing";
  }
  // What it drew is the frame as RenderFrame draws it.
  const Image drawn = *b.ReadOutput();
  EXPECT_EQ(Render().bytes(), drawn.bytes());
  // RenderFrame drew meanwhile (a screenshot): the window's last picture is not known any more.
  EXPECT_TRUE(Graphics::RenderFrameIfChanged(b, false));
}

}  // namespace
