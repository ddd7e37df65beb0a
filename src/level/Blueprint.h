#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/BackgroundElementData.h"
#include "level/BlockType.h"
#include "level/BlueprintInfo.h"
#include "level/LevelInfo.h"
#include "level/TileData.h"

// One level: its blocks, background decorations, identity and header. Blueprints only come from
// their JSON (a level file or a packaged asset); copies are made by writing a file and reading it
// back, so there is no public constructor.
class Blueprint : public std::enable_shared_from_this<Blueprint> {
 public:
  std::vector<std::shared_ptr<TileData>> tileDataList;  // spawn order
  std::vector<std::shared_ptr<BackgroundElementData>> backgroundElements;
  LevelInfo levelInfo;
  BlueprintInfo blueprintInfo;

  // Parses a blueprint; null when the text is not one (`error` says why). Tiles of an unknown
  // kind are kept as they are (nothing is built for them), each with a line in `warnings`.
  static std::shared_ptr<Blueprint> FromJson(std::string_view json, std::string* error = nullptr,
                                             std::vector<std::string>* warnings = nullptr);

  // A level with nothing in it yet.
  static std::shared_ptr<Blueprint> Empty(LevelInfo levelInfo);

  Blueprint(const Blueprint&) = delete;
  Blueprint& operator=(const Blueprint&) = delete;

  void AddTile(std::shared_ptr<TileData> tileData);
  // Removes that very object (not an equal one), if it is in the list.
  void RemoveTile(const TileData* tileData);
  // The first tile of that kind in list order, or null.
  std::shared_ptr<TileData> GetTileOfType(BlockType type) const;
  void AddBackgroundElement(std::shared_ptr<BackgroundElementData> data);
  // Hands the blueprint to the registry, the one way a changed blueprint reaches the disk.
  bool SaveToFile();

 private:
  friend class LevelJson;
  struct Token {};

 public:
  explicit Blueprint(Token) {}
};
