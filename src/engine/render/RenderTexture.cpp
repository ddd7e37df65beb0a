/*
 * Creates render textures backed by an ordinary bilinear texture, raising zero or negative sizes
 * to one pixel.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, std::string name) {
  auto rt = std::shared_ptr<RenderTexture>(new RenderTexture());
  rt->_texture = Texture::Create(Image(std::max(1, width), std::max(1, height)), FilterMode::bilinear, std::move(name));
  return rt;
}

}  // namespace engine
