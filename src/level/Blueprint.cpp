/*
 * Edits one level in memory and leaves parsing to LevelJson and saving to BlueprintHolder. Adding
 * or removing a tile also stamps lastModified, which the registry compares with the stamps of the
 * packaged levels; nothing reaches the disk before SaveToFile.
 */
#include "level/Blueprint.h"

#include <algorithm>

#include "level/BlueprintHolder.h"
#include "level/LevelJson.h"
#include "level/Ticks.h"

std::shared_ptr<Blueprint> Blueprint::FromJson(std::string_view json, std::string* error,
                                               std::vector<std::string>* warnings) {
  return LevelJson::ReadBlueprint(json, error, warnings);
}

void Blueprint::AddTile(std::shared_ptr<TileData> tileData) {
  tileDataList.push_back(std::move(tileData));
  blueprintInfo.lastModified = Ticks::Now();
}

void Blueprint::RemoveTile(const TileData* tileData) {
  auto it = std::find_if(tileDataList.begin(), tileDataList.end(),
                         [&](const std::shared_ptr<TileData>& t) { return t.get() == tileData; });
  if (it != tileDataList.end()) tileDataList.erase(it);
  // The stamp moves on even when the tile was not in the list.
  blueprintInfo.lastModified = Ticks::Now();
}

std::shared_ptr<TileData> Blueprint::GetTileOfType(BlockType type) const {
  for (const auto& tile : tileDataList)
    if (tile && tile->blockType == type) return tile;
  return nullptr;
}

void Blueprint::AddBackgroundElement(std::shared_ptr<BackgroundElementData> data) {
  backgroundElements.push_back(std::move(data));
}

bool Blueprint::SaveToFile() { return BlueprintHolder::SaveChangesToBlueprint(*this); }

std::shared_ptr<Blueprint> Blueprint::Empty(LevelInfo levelInfo) {
  // make_shared needs a public constructor; the private Token keeps other code from naming the
  // argument it takes.
  auto blueprint = std::make_shared<Blueprint>(Token{});
  blueprint->levelInfo = levelInfo;
  return blueprint;
}
