/*
 * Draws level silhouettes in a working buffer and publishes them by copying that buffer into one
 * shared texture. Generate takes the next slot, wipes the whole atlas first if that is slot 0,
 * sets a pixel for each plain or hazard tile within reach, publishes, and only then advances the
 * counter. The sprites it returns point at the shared texture, so starting again at slot 0 also
 * wipes the pixels behind sprites handed out earlier.
 */
#include "level/BlueprintToSprite.h"

#include <cmath>

#include "engine/core/Log.h"
#include "level/Blueprint.h"

// Clamps to 0 to 1 and rounds to the nearest step, so 0.5 becomes 127.5 and then 128.
Color32 Color32::From(const engine::Color& c) {
  auto channel = [](float v) {
    return static_cast<std::uint8_t>(std::lround(engine::Mathf::Clamp01(v) * 255.0f));
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void BlueprintToSprite::EnsureTexture() {
  if (!_cols.empty()) return;
  _cols.assign(static_cast<std::size_t>(FULL_DIM) * FULL_DIM, Color32{});
  _tex.width = FULL_DIM;
  _tex.height = FULL_DIM;
  _tex.pixels = _cols;
}

const RgbaImage& BlueprintToSprite::texture() {
  EnsureTexture();
  return _tex;
}

PixelVector BlueprintToSprite::GetOffsetOf(int spriteNum) {
  return {SPRITE_DIM * (spriteNum % SPRITES_PER_ROW), SPRITE_DIM * (spriteNum / SPRITES_PER_ROW)};
}

// Adds the slot's corner before flattening: cell (3, 11) in slot 17, whose corner is (32, 32), is
// pixel (35, 43), index 43 * 512 + 35 = 22051. The sum is 64-bit because a row near 1e9 times 512
// does not fit in 32 bits.
long long BlueprintToSprite::IndexFromCoordinates(long long x, long long y, int spriteNum) {
  PixelVector offset = GetOffsetOf(spriteNum);
  return x + offset.x + (y + offset.y) * FULL_DIM;
}

void BlueprintToSprite::Clear(const BlueprintToSpriteOptionsSO& options) {
  EnsureTexture();
  std::fill(_cols.begin(), _cols.end(), Color32::From(options.baseColor));
  _count = 0;
  Apply();
}

void BlueprintToSprite::Apply() {
  _tex.pixels = _cols;
  ++_version;
}

void BlueprintToSprite::ResetCount() { _count = 0; }

ThumbnailSprite BlueprintToSprite::Generate(const Blueprint& blueprint,
                                            const BlueprintToSpriteOptionsSO& options) {
  EnsureTexture();
  if (_count >= SLOTS) {
    // A slot past the last one would draw over the top row of thumbnails.
    engine::LogError("Level thumbnail atlas is full (" + std::to_string(SLOTS) + " thumbnails)");
    return {};
  }
  if (_count == 0) Clear(options);
  const Color32 line = Color32::From(options.lineColor);
  const long long size = static_cast<long long>(FULL_DIM) * FULL_DIM;
  int drawn = 0;
  for (const auto& tile : blueprint.tileDataList) {
    if (!tile || (tile->blockType != BlockType::regular && tile->blockType != BlockType::deadly))
      continue;
    // Written as negated comparisons, the test below also drops NaN, for which a plain "too large"
    // test would be false.
    float x = tile->localPosition.x, y = tile->localPosition.y;
    // Beyond this no pixel of the atlas can be reached, and the conversion would overflow.
    if (!(std::fabs(x) < 1e9f) || !(std::fabs(y) < 1e9f)) continue;
    // Truncation goes toward zero, so -0.4 and 0.4 both land in column 0.
    long long column = static_cast<long long>(std::trunc(x));
    long long row = static_cast<long long>(std::trunc(y)) + ROW_OFFSET;
    long long index = IndexFromCoordinates(column, row, _count);
    if (index < 0 || index >= size) continue;
    _cols[static_cast<std::size_t>(index)] = line;
    ++drawn;
  }
  PixelVector offset = GetOffsetOf(_count);
  ThumbnailSprite sprite;
  sprite.texture = &_tex;
  sprite.x = offset.x + options.startOffset.x;
  sprite.y = offset.y + options.startOffset.y;
  sprite.width = options.levelSize.x;
  sprite.height = options.levelSize.y;
  if (DEBUG)
    engine::Log("Thumbnail of level " + blueprint.levelInfo.ToString() + " in slot " +
                std::to_string(_count) + ": " + std::to_string(drawn) + " pixels");
  Apply();
  ++_count;
  return sprite;
}
