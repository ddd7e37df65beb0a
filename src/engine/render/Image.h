#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

// One 8-bit RGBA pixel, straight (not premultiplied) alpha.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// An RGBA picture in memory: rows from the top, pixels from the left, bytes R, G, B, A.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Color32 fill = {});

  int width() const { return _width; }
  int height() const { return _height; }
  bool empty() const { return _width == 0 || _height == 0; }
  std::uint8_t* data() { return _pixels.data(); }
  const std::uint8_t* data() const { return _pixels.data(); }
  const std::vector<std::uint8_t>& bytes() const { return _pixels; }

  // Out-of-range reads give a transparent pixel; out-of-range writes are ignored.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  void Fill(Color32 c);
  // Gives fully transparent pixels next to visible ones the colour of their neighbours, so
  // filtered sampling at shape edges does not pull in black. Alpha stays as it is.
  void BleedIntoTransparent(int passes = 4);

  // From a tightly packed RGBA buffer of width × height × 4 bytes; nullopt when the size is wrong.
  static std::optional<Image> FromRGBA(int width, int height, const std::vector<std::uint8_t>& rgba);
  // Any SDL surface, converted to RGBA.
  static std::optional<Image> FromSurface(SDL_Surface* surface);
  // PNG (or anything SDL_image reads) from a file; nullopt and no log on failure.
  static std::optional<Image> Load(const std::string& path);
  // A surface over this image's pixels (not a copy): valid while the image lives and is not resized.
  SDL_Surface* WrapAsSurface();
  // Writes a PNG; false when it cannot be written.
  bool SavePNG(const std::string& path) const;

 private:
  int _width = 0, _height = 0;
  std::vector<std::uint8_t> _pixels;
};

}  // namespace engine
