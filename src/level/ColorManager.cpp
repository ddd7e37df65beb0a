/*
 * Looks up colours and sprites by key and world number, with backup tables for unknown keys. Awake
 * indexes the public table lists by key, and the lookups then go through those indexes. The
 * indexes hold pointers into the lists, so the lists must be filled before Awake and not replaced
 * or resized afterwards without running it again.
 */
#include "level/ColorManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "play/CurrentLevel.h"

using engine::Color;

void ColorManager::UseGamePalette() {
  worldColorSOs = WorldPalette::ColorTables();
  backupWorldColorsSO = WorldPalette::BackupColors();
  worldSpriteSOs = WorldPalette::SpriteTables();
  backupWorldSpritesSO = WorldPalette::BackupSprites();
}

void ColorManager::Awake() {
  instance = this;
  _worldColorDictionary.clear();
  for (const WorldColorsSO& table : worldColorSOs) {
    // A table without colours is left out of the index, so its key gets the backup table from
    // GetColor and nothing from FindColor. Sprite tables have no such check: an empty one stays
    // indexed and gives null.
    if (table.worldColors.empty()) {
      engine::LogError("World colour table without colours: " + table.key, this);
      continue;
    }
    // emplace does not overwrite, so the first table with a key wins and later ones are only
    // logged.
    if (!_worldColorDictionary.emplace(table.key, &table).second)
      engine::LogError("Two world colour tables with the key " + table.key, this);
  }
  _worldSpriteDictionary.clear();
  for (const WorldSpritesSO& table : worldSpriteSOs)
    if (!_worldSpriteDictionary.emplace(table.key, &table).second)
      engine::LogError("Two world sprite tables with the key " + table.key, this);
}

void ColorManager::OnDestroy() {
  // If another manager has since become the instance, it is left in place.
  if (instance == this) instance = nullptr;
}

// With three colours, world 7 gives index 2 and world -1 gives index 0. The empty check must come
// first, since clamp needs an upper bound not below the lower one.
Color ColorManager::Pick(const WorldColorsSO& table, int worldNum) {
  if (table.worldColors.empty()) return Color::white();
  int last = static_cast<int>(table.worldColors.size()) - 1;
  return table.worldColors[static_cast<size_t>(std::clamp(worldNum, 0, last))];
}

const WorldColorsSO& ColorManager::GetWorldColorSO(const std::string& key) const {
  auto it = _worldColorDictionary.find(key);
  return it != _worldColorDictionary.end() ? *it->second : backupWorldColorsSO;
}

Color ColorManager::GetColor(const std::string& key, int worldNum) const { return Pick(GetWorldColorSO(key), worldNum); }

Color ColorManager::GetCurrentColor(const std::string& key) const {
  return GetColor(key, CurrentLevel::levelInfo().worldNum);
}

std::optional<Color> ColorManager::FindColor(const std::string& key, int worldNum) const {
  auto it = _worldColorDictionary.find(key);
  if (it == _worldColorDictionary.end()) return std::nullopt;
  return Pick(*it->second, worldNum);
}

std::optional<Color> ColorManager::FindCurrentColor(const std::string& key) const {
  return FindColor(key, CurrentLevel::levelInfo().worldNum);
}

const WorldSpritesSO& ColorManager::GetWorldSpriteSO(const std::string& key) const {
  auto it = _worldSpriteDictionary.find(key);
  return it != _worldSpriteDictionary.end() ? *it->second : backupWorldSpritesSO;
}

engine::SpritePtr ColorManager::GetSprite(const std::string& key, int worldNum) const {
  const auto& sprites = GetWorldSpriteSO(key).worldSprites;
  if (sprites.empty()) return nullptr;
  return sprites[static_cast<size_t>(std::clamp(worldNum, 0, static_cast<int>(sprites.size()) - 1))];
}

engine::SpritePtr ColorManager::GetCurrentSprite(const std::string& key) const {
  return GetSprite(key, CurrentLevel::levelInfo().worldNum);
}
