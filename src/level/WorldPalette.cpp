#include "level/WorldPalette.h"

#include "engine/render/SpriteAtlas.h"
#include "scenes/TransitionTemplates.h"

using engine::Color;

namespace {

// One colour per world 0..6 and 10; 7 to 9 repeat world 6.
std::vector<Color> PerWorld(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4,
                            std::uint32_t w5, std::uint32_t w6, std::uint32_t w10) {
  return {Color::FromRGB(w0), Color::FromRGB(w1), Color::FromRGB(w2), Color::FromRGB(w3),
          Color::FromRGB(w4), Color::FromRGB(w5), Color::FromRGB(w6), Color::FromRGB(w6),
          Color::FromRGB(w6), Color::FromRGB(w6), Color::FromRGB(w10)};
}

}  // namespace

const std::vector<int>& WorldPalette::Worlds() {
  static const std::vector<int> worlds = {0, 1, 2, 3, 4, 5, 6, 10};
  return worlds;
}

const std::vector<WorldColorsSO>& WorldPalette::ColorTables() {
  // Worlds: 0 workshop slate, 1 mint meadow at dusk, 2 sunny sand over deep sea, 3 ice under a
  // night sky, 4 lilac in a dark forest, 5 lime under indigo, 6 warm cream at sunset, 10 pink.
  // Ground stays light so the red hazards read against it in every world.
  static const std::vector<WorldColorsSO> tables = {
      {"ground", PerWorld(0xC8D3E0, 0x5EE8C0, 0xFFEFB0, 0xA8DCFF, 0xD9B8FF, 0xD4F27A, 0xFFE9C7, 0xFFC2D6)},
      {"background", PerWorld(0x2F3542, 0x3B2A63, 0x17475A, 0x1B2550, 0x1F3B2C, 0x232A5C, 0x5A2E4A, 0x4A1832)},
      {"lock", PerWorld(0xFFF1C9, 0xFFF1C9, 0xFFFFFF, 0xFFE08A, 0xFFF1C9, 0xFFFFFF, 0xFFF8F0, 0xFFE3EC)},
      {"icon", PerWorld(0x8A94A6, 0x2EC4B6, 0xF2B33D, 0x3FA7D6, 0x9A6BE0, 0x7CB342, 0xFF7A59, 0xE85A8A)},
      {"backup", PerWorld(0xFFF8F0, 0xFFF8F0, 0xFFF6D6, 0xDDF3FF, 0xE9E1FF, 0xE3F7EA, 0xFFF8F0, 0xFFE3EC)},
      {TransitionTemplates::OUTSIDE_COLOR_KEY,
       PerWorld(0x2EC4B6, 0x2EC4B6, 0xF2B33D, 0x3FA7D6, 0x7B5CD6, 0x4CAF7A, 0xFF7A59, 0xE85A8A)},
      {TransitionTemplates::BLOB_COLOR_1_KEY,
       PerWorld(0xFF7A59, 0xFF7A59, 0x17475A, 0xFF9F80, 0xFFD166, 0xFFB5A7, 0xFFD166, 0xFFC2D6)},
      {TransitionTemplates::BLOB_COLOR_2_KEY,
       PerWorld(0xFFD166, 0xFFD166, 0xFFEFB0, 0x2EC4B6, 0x9ED8FF, 0xFFF1C9, 0x9ED8FF, 0xFFFFFF)},
  };
  return tables;
}

const WorldColorsSO& WorldPalette::BackupColors() {
  static const WorldColorsSO backup{"backup", {Color::FromRGB(0xFFF8F0)}};
  return backup;
}

const WorldColorsSO& WorldPalette::Table(const std::string& key) {
  for (const WorldColorsSO& table : ColorTables())
    if (table.key == key) return table;
  return BackupColors();
}

const std::vector<std::string>& WorldPalette::SpriteKeys() {
  static const std::vector<std::string> keys = {"iconSelect", "iconStats", "iconComplete", "backdrop"};
  return keys;
}

std::vector<WorldSpritesSO> WorldPalette::SpriteTables() {
  std::vector<WorldSpritesSO> tables;
  for (const std::string& key : SpriteKeys()) {
    WorldSpritesSO table{key, {}};
    // 7 to 9 are unused and repeat world 6, as the colours do.
    for (int world = 0; world <= 10; ++world) {
      int drawn = world >= 7 && world <= 9 ? 6 : world;
      table.worldSprites.push_back(engine::SpriteAtlasManager::GetSprite(SPRITE_ATLAS, key + "_" + std::to_string(drawn)));
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

WorldSpritesSO WorldPalette::BackupSprites() {
  return {"backup", {engine::SpriteAtlasManager::GetSprite(SPRITE_ATLAS, "backup")}};
}
