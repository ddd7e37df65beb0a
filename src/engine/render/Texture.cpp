#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

std::shared_ptr<Texture> Texture::Create(Image image, FilterMode filter, std::string name) {
  static std::atomic<std::uint64_t> nextId{1};
  auto t = std::shared_ptr<Texture>(new Texture());
  t->_image = std::move(image);
  t->_id = nextId++;
  t->filterMode = filter;
  t->_name = std::move(name);
  return t;
}

}  // namespace engine
