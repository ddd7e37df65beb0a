#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "level/BlueprintToSpriteOptionsSO.h"

class Blueprint;

// An 8-bit-per-channel RGBA colour; in memory the bytes are r, g, b, a.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(const engine::Color& c);
};

// RGBA pixels, row-major, row 0 at the bottom: pixel (x, y) is pixels[x + y * width].
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
};

// A region of the thumbnail atlas. The rectangle is in atlas pixels, measured from the atlas's
// lower-left corner; the pivot is a fraction of the rectangle.
struct ThumbnailSprite {
  const RgbaImage* texture = nullptr;  // null when no thumbnail could be made
  int x = 0, y = 0, width = 0, height = 0;
  float pivotX = 0.5f, pivotY = 0.5f;
  explicit operator bool() const { return texture != nullptr; }
};

// Draws level silhouettes, one pixel per grid cell of the plain and hazard blocks, into one
// shared 512 x 512 atlas of 16 x 16 slots and hands out a sprite per thumbnail.
class BlueprintToSprite {
 public:
  static constexpr int FULL_DIM = 512;
  static constexpr int SPRITE_DIM = 32;
  static constexpr int SPRITES_PER_ROW = FULL_DIM / SPRITE_DIM;
  static constexpr int SLOTS = SPRITES_PER_ROW * SPRITES_PER_ROW;
  // How far below the atlas row a level's y = 0 lies.
  static constexpr int ROW_OFFSET = 9;
  static inline bool DEBUG = false;

  // Draws one thumbnail into the next slot (the first one after ResetCount clears the atlas).
  static ThumbnailSprite Generate(const Blueprint& blueprint, const BlueprintToSpriteOptionsSO& options);
  // Start again at slot 0.
  static void ResetCount();
  static int count() { return _count; }

  // The atlas as last applied: what the drawing side uploads. Its version moves on every apply,
  // so the drawing side can tell when to upload again.
  static const RgbaImage& texture();
  static std::uint64_t textureVersion() { return _version; }

  // The lower-left pixel of a slot.
  static PixelVector GetOffsetOf(int spriteNum);
  static long long IndexFromCoordinates(long long x, long long y, int spriteNum);

 private:
  static void EnsureTexture();
  static void Clear(const BlueprintToSpriteOptionsSO& options);
  static void Apply();

  static inline RgbaImage _tex;
  static inline std::vector<Color32> _cols;  // edited in memory, copied into _tex by Apply
  static inline int _count = 0;
  static inline std::uint64_t _version = 0;
};
