#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// Where the frame is drawn: triangles in pixels of the current target (origin top-left, y down),
// already sorted, transformed and clipped by Graphics. Both back ends blend the same way:
// colour = src·srcAlpha + dst·(1 − srcAlpha), alpha = srcAlpha + dstAlpha·(1 − srcAlpha); additive
// adds src·srcAlpha and keeps the destination alpha.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  virtual int outputWidth() const = 0;
  virtual int outputHeight() const = 0;
  // Later drawing goes into the texture (null: the output).
  virtual void SetTarget(RenderTexture* target) = 0;
  // Sets every pixel of the current target, ignoring blending.
  virtual void Clear(Color color) = 0;
  virtual void DrawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                             std::span<const std::uint32_t> indices, BlendMode blend) = 0;
  // The output as drawn so far.
  virtual std::optional<Image> ReadOutput() = 0;
  // End of a frame: textures nobody holds any more are released.
  virtual void EndFrame() {}
};

}  // namespace engine
