#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "level/WorldPalette.h"

// Answers the colour (or sprite) of a name for a world from the per-world tables. One lives in the
// main scene for the whole run.
class ColorManager : public engine::Behaviour {
 public:
  static inline ColorManager* instance = nullptr;

  std::vector<WorldColorsSO> worldColorSOs;
  WorldColorsSO backupWorldColorsSO;
  std::vector<WorldSpritesSO> worldSpriteSOs;
  WorldSpritesSO backupWorldSpritesSO;

  // Sets the game's own tables (the sprites from the worlds' atlas).
  void UseGamePalette();

  void Awake() override;
  void OnDestroy() override;

  // The table of the key, or the backup table when no table has it.
  const WorldColorsSO& GetWorldColorSO(const std::string& key) const;
  // A world past the end of the table takes its last colour.
  engine::Color GetColor(const std::string& key, int worldNum) const;
  engine::Color GetCurrentColor(const std::string& key) const;
  // Nothing when no table has the key (the asker keeps its own colour).
  std::optional<engine::Color> FindColor(const std::string& key, int worldNum) const;
  std::optional<engine::Color> FindCurrentColor(const std::string& key) const;

  // The same for sprites; null when the table has none.
  const WorldSpritesSO& GetWorldSpriteSO(const std::string& key) const;
  engine::SpritePtr GetSprite(const std::string& key, int worldNum) const;
  engine::SpritePtr GetCurrentSprite(const std::string& key) const;

  // The same lookup over a bare table, for code that runs before any scene (block templates).
  static engine::Color Pick(const WorldColorsSO& table, int worldNum);

 private:
  std::map<std::string, const WorldColorsSO*> _worldColorDictionary;
  std::map<std::string, const WorldSpritesSO*> _worldSpriteDictionary;
};
