#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

// Draws into an RGBA image on the CPU: for headless runs, screenshots and tests.
// Pixel centres are at +0.5; edges follow the top-left rule, so triangles that share an edge
// cover each pixel once. Colours are 8-bit throughout: a blend is within one step of the exact
// one. The output image is made when something is first drawn into it, so a
// headless run that never draws costs no frame memory, whatever its screen size.
class SoftwareRenderBackend : public RenderBackend {
 public:
  SoftwareRenderBackend(int width = 540, int height = 960);

  void SetOutputSize(int width, int height);
  const Image& output() { return Output(); }

  int outputWidth() const override { return _width; }
  int outputHeight() const override { return _height; }
  void SetTarget(RenderTexture* target) override;
  void Clear(Color color) override;
  void DrawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                     std::span<const std::uint32_t> indices, BlendMode blend) override;
  std::optional<Image> ReadOutput() override { return Output(); }

 private:
  Image& Output();
  Image& Target() { return _target ? *_target : Output(); }

  int _width, _height;
  Image _output;
  Image* _target = nullptr;  // a render texture's image; null for the output
};

}  // namespace engine
