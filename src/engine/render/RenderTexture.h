#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// A picture a camera draws into. Its texture can be shown by sprites and meshes like any other.
class RenderTexture {
 public:
  static std::shared_ptr<RenderTexture> Create(int width, int height, std::string name = "");

  int width() const { return _texture->width(); }
  int height() const { return _texture->height(); }
  const TexturePtr& texture() const { return _texture; }
  const std::string& name() const { return _texture->name(); }
  // Times a camera has drawn into it; 0 until the first time.
  int renderCount() const { return _renderCount; }
  // Graphics calls this after each camera pass into the texture.
  void NotifyRendered() { ++_renderCount; }

 private:
  RenderTexture() = default;
  TexturePtr _texture;
  int _renderCount = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
