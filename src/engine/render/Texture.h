#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

enum class FilterMode { point, bilinear };

// Pixels that drawing samples from. The back ends keep their own copies (GPU textures) keyed by
// id and refresh them when the version changes; they drop them when the texture goes.
class Texture {
 public:
  static std::shared_ptr<Texture> Create(Image image, FilterMode filter = FilterMode::bilinear, std::string name = "");

  const Image& image() const { return _image; }
  // For changing the pixels in place; bumps the version so back ends upload again.
  Image& EditImage() {
    ++_version;
    return _image;
  }
  void SetImage(Image image) {
    _image = std::move(image);
    ++_version;
  }
  int width() const { return _image.width(); }
  int height() const { return _image.height(); }
  std::uint64_t id() const { return _id; }
  std::uint64_t version() const { return _version; }
  const std::string& name() const { return _name; }

  FilterMode filterMode = FilterMode::bilinear;

 private:
  Texture() = default;
  Image _image;
  std::uint64_t _id = 0;
  std::uint64_t _version = 1;
  std::string _name;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
