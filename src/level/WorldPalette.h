#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

// A named colour for each world, indexed by world number.
struct WorldColorsSO {
  std::string key;
  std::vector<engine::Color> worldColors;
};

// A named sprite for each world, indexed by world number.
struct WorldSpritesSO {
  std::string key;
  std::vector<engine::SpritePtr> worldSprites;
};

// The game's own per-world colour tables: the developers' world 0, the story's worlds 1 to 6 and
// the Valentine's world 10 (7 to 9 are unused and repeat world 6, so that 10 keeps its own place).
class WorldPalette {
 public:
  // The worlds that levels are made for.
  static const std::vector<int>& Worlds();
  // Ground sprites are drawn in greys and tinted with "ground"; their body grey is this share of white.
  static constexpr float GROUND_BODY_SHADE = 0.84f;

  static const std::vector<WorldColorsSO>& ColorTables();
  // The game's table of the key, or the backup table.
  static const WorldColorsSO& Table(const std::string& key);
  // For a key no table has.
  static const WorldColorsSO& BackupColors();

  // The sprite tables, from the "Worlds" atlas (asked for now, so whoever answers atlas requests
  // must be there): "iconSelect", "iconStats", "iconComplete" and "backdrop". The atlas holds
  // "<key>_<world>" for every world of Worlds().
  static constexpr const char* SPRITE_ATLAS = "Worlds";
  static const std::vector<std::string>& SpriteKeys();
  static std::vector<WorldSpritesSO> SpriteTables();
  static WorldSpritesSO BackupSprites();
};
