/*
 * Keeps pixels in one tightly packed byte buffer and moves them between memory, SDL surfaces and
 * PNG files. Load reads through SDL_image and hands the surface to FromSurface, which converts the
 * format and copies it row by row. SavePNG goes the other way without SDL: it filters the rows,
 * deflates them with zlib and builds the whole file in memory before opening the path, so a failed
 * compression leaves an existing file untouched. Failures are told only by the return value;
 * nothing is logged here.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace engine {

// Each channel is clamped to 0..1 before scaling, so brighter colours saturate instead of
// wrapping; 0.5 gives 127.5, which rounds to 128.
Color32 Color32::From(Color c) {
  auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// A negative size becomes 0 and gives an empty image. The buffer is sized from the clamped
// members, which are declared, and so set, before it.
Image::Image(int width, int height, Color32 fill)
    : _width(std::max(0, width)), _height(std::max(0, height)), _pixels(static_cast<size_t>(_width) * _height * 4) {
  Fill(fill);
}

Color32 Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
  // Widened to size_t before multiplying, so a big image does not overflow int. In an image 10
  // wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  std::uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Image::Fill(Color32 c) {
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = c.r;
    _pixels[i + 1] = c.g;
    _pixels[i + 2] = c.b;
    _pixels[i + 3] = c.a;
  }
}

void Image::BleedIntoTransparent(int passes) {
  // Marks the pixels whose colour may be passed on: at first the ones with any alpha, later also
  // those coloured by an earlier pass.
  std::vector<std::uint8_t> filled(static_cast<size_t>(_width) * _height);
  for (size_t i = 0; i < filled.size(); ++i) filled[i] = _pixels[i * 4 + 3] > 0;
  for (int pass = 0; pass < passes; ++pass) {
    // Changes are held back until the scan ends. Written at once, they would feed the pixels
    // scanned after them, and the colour would run right and down instead of growing one pixel a
    // pass on all sides.
    std::vector<std::pair<size_t, Color32>> updates;
    for (int y = 0; y < _height; ++y)
      for (int x = 0; x < _width; ++x) {
        size_t i = static_cast<size_t>(y) * _width + x;
        if (filled[i]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
            size_t j = static_cast<size_t>(ny) * _width + nx;
            if (!filled[j]) continue;
            r += _pixels[j * 4];
            g += _pixels[j * 4 + 1];
            b += _pixels[j * 4 + 2];
            ++n;
          }
        // A plain average of the filled neighbours, up to eight, rounded down: reds of 100 and 201
        // give 150. With none, the pixel waits for a later pass.
        if (n > 0)
          updates.push_back({i, Color32{static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                                        static_cast<std::uint8_t>(b / n), 0}});
      }
    // Nothing left to reach: every pixel is filled, or none was to begin with.
    if (updates.empty()) break;
    for (auto& [i, c] : updates) {
      _pixels[i * 4] = c.r;
      _pixels[i * 4 + 1] = c.g;
      _pixels[i * 4 + 2] = c.b;
      filled[i] = 1;
    }
  }
}

std::optional<Image> Image::FromRGBA(int width, int height, const std::vector<std::uint8_t>& rgba) {
  // The size must match exactly, as the other methods index the buffer from width and height
  // alone.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return std::nullopt;
  Image img;
  img._width = width;
  img._height = height;
  img._pixels = rgba;
  return img;
}

std::optional<Image> Image::FromSurface(SDL_Surface* surface) {
  if (!surface || surface->w <= 0 || surface->h <= 0) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return std::nullopt;
  Image img(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied a row at a time because SDL may pad its rows: pitch can be more than width * 4, while
  // this buffer has no gaps.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(img.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

std::optional<Image> Image::Load(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return std::nullopt;
  auto img = FromSurface(s);
  // FromSurface works on its own converted copy and leaves its argument to the caller, so it is
  // freed here whether or not that worked.
  SDL_FreeSurface(s);
  return img;
}

// The caller frees the surface; SDL_FreeSurface leaves pixels passed in this way alone.
SDL_Surface* Image::WrapAsSurface() {
  if (empty()) return nullptr;
  return SDL_CreateRGBSurfaceWithFormatFrom(_pixels.data(), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32);
}

// Written here rather than through SDL_image, whose encoder tries every row filter at zlib's
// default level: screenshots are written far more often than read. Rows filtered "up" (each byte
// less the one above) and deflated at zlib's fastest level: somewhat larger files, a fraction of
// the time.
bool Image::SavePNG(const std::string& path) const {
  if (empty()) return false;
  const size_t stride = static_cast<size_t>(_width) * 4;
  // One byte more per row, for the filter type that PNG puts before the row's pixels.
  std::vector<std::uint8_t> filtered((stride + 1) * static_cast<size_t>(_height));
  for (size_t y = 0; y < static_cast<size_t>(_height); ++y) {
    std::uint8_t* out = filtered.data() + y * (stride + 1);
    const std::uint8_t* row = _pixels.data() + y * stride;
    out[0] = 2;  // up: each byte less the one above
    if (y == 0) {
      // The row above the first counts as zeros, so the filtered bytes are the row itself.
      std::memcpy(out + 1, row, stride);
    } else {
      const std::uint8_t* above = row - stride;
      // The difference wraps modulo 256, which a reader undoes by adding: 10 under 250 is stored
      // as 16, and 16 + 250 wraps back to 10.
      for (size_t i = 0; i < stride; ++i) out[1 + i] = static_cast<std::uint8_t>(row[i] - above[i]);
    }
  }
  // Room for the worst case; compress2 then replaces packedSize with the length really used.
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), Z_BEST_SPEED) != Z_OK)
    return false;
  packed.resize(packedSize);

  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto put32 = [&](std::uint32_t v) {
    // PNG numbers have the high byte first: 300 is written as 0, 0, 1, 44.
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  auto chunk = [&](const char* type, const std::uint8_t* data, size_t size) {
    put32(static_cast<std::uint32_t>(size));
    // The checksum covers the type and the data but not the length, so its start is taken after
    // the length is written.
    const size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    if (size > 0) file.insert(file.end(), data, data + size);
    put32(static_cast<std::uint32_t>(crc32(0, file.data() + start, static_cast<uInt>(file.size() - start))));
  };
  std::uint8_t header[13] = {};
  for (int k = 0; k < 4; ++k) {
    header[k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(_width) >> (24 - 8 * k));
    header[4 + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(_height) >> (24 - 8 * k));
  }
  header[8] = 8;  // bits a channel
  header[9] = 6;  // RGBA; compression, filter method and interlace stay 0
  chunk("IHDR", header, sizeof header);
  chunk("IDAT", packed.data(), packed.size());
  chunk("IEND", nullptr, 0);

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose comes first in the test so that the file is closed even after a short write; it can
  // fail itself when buffered bytes are flushed.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace engine
