#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Draws with an SDL renderer (the window's accelerated one, or SDL's software renderer on a
// surface) through SDL_RenderGeometry. Keeps one SDL texture per live Texture.
class SdlRenderBackend : public RenderBackend {
 public:
  // Does not take ownership of the renderer.
  explicit SdlRenderBackend(SDL_Renderer* renderer);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  SDL_Renderer* renderer() const { return _renderer; }
  size_t textureCount() const { return _textures.size(); }

  int outputWidth() const override;
  int outputHeight() const override;
  void SetTarget(RenderTexture* target) override;
  void Clear(Color color) override;
  void DrawTriangles(const TexturePtr& texture, std::span<const Vertex> vertices,
                     std::span<const std::uint32_t> indices, BlendMode blend) override;
  std::optional<Image> ReadOutput() override;
  void EndFrame() override;
  // Drops every SDL texture, e.g. before the renderer goes.
  void ReleaseAll();

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    bool target = false;  // drawn into by a camera: the GPU copy is the real one
    int width = 0, height = 0;
  };
  SDL_Texture* Upload(const TexturePtr& texture);

  SDL_Renderer* _renderer;
  bool _reportedTargetFailure = false;
  bool _discarding = false;  // the target could not be made: drawing goes nowhere
  std::unordered_map<std::uint64_t, Entry> _textures;
  std::vector<float> _xy;
  std::vector<float> _uv;
  std::vector<int> _indices;
};

}  // namespace engine
