#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/BlockType.h"
#include "level/Blueprint.h"
#include "level/LevelInfo.h"
#include "level/TileData.h"

// Levels drawn as text, one character per cell, the top row first; the bottom-left cell's centre
// is (0.5, 0.5). Each character names a kind and the tile's turn. Level drawings live in files
// of a few header lines, a blank line and the rows (see Parse), so they can be read and reviewed
// in the repository; the blueprint JSON made from them is what ships.
class LevelMap {
 public:
  struct Glyph {
    char symbol;
    BlockType type;
    float rotation;
  };
  static const std::vector<Glyph>& Legend();
  // The glyph drawn as `symbol`, or null ('.' and ' ' are empty cells, not glyphs).
  static const Glyph* Find(char symbol);
  static bool IsEmpty(char symbol) { return symbol == '.' || symbol == ' '; }

  // Tiles in reading order (top row first, left to right). An unknown character gives no tiles
  // at all, with `error` (when given) naming it and its row and column (both from 1).
  static std::vector<std::shared_ptr<TileData>> Tiles(const std::vector<std::string>& rows,
                                                      std::string* error = nullptr);
  static std::shared_ptr<Blueprint> MakeBlueprint(const std::vector<std::string>& rows, LevelInfo info = {});

  // A level drawing as read from its text file.
  struct Drawing {
    std::string title;
    std::string description;
    std::string author;  // "" when the file names none
    std::vector<std::string> rows;
    int firstRowLine = 0;  // line number (from 1) of the top row in the file
  };

  // Reads a drawing:
  //   title: ...
  //   description: ...
  //   author: ...        (optional)
  //   <blank line>
  //   rows, top first, all of one width
  // Nullopt with `error` set ("line L, column C: ...") when the header is broken, the map is
  // empty or ragged, a character names no block kind, or the map lacks exactly one start and one
  // goal.
  static std::optional<Drawing> Parse(std::string_view text, std::string* error = nullptr);

  // Author written when a drawing names none, and the timestamp of packaged levels made from
  // drawings (2024-01-01 00:00 UTC in ticks), so the files come out the same on every run.
  static constexpr const char* DEFAULT_AUTHOR = "Mulloop";
  static constexpr std::int64_t PACKAGED_MODIFIED = 638'396'640'000'000'000;

  // The blueprint of a drawing: tiles of its rows, the header's texts, `info` as its identity and
  // `modified` as both timestamps.
  static std::shared_ptr<Blueprint> MakeBlueprint(const Drawing& drawing, LevelInfo info,
                                                  std::int64_t modified = PACKAGED_MODIFIED);

  // The identity a drawing's path names: ".../WorldNNN/LevelNNN.txt" gives (NNN, NNN).
  static std::optional<LevelInfo> LevelInfoFromPath(const std::filesystem::path& path);
  // Where the blueprint of `info` goes under a blueprints root: ROOT/WorldNNN/BlueprintNNN.json.
  static std::filesystem::path BlueprintPath(const std::filesystem::path& root, LevelInfo info);

  // Reads the drawing at `path` and gives its blueprint JSON, the identity taken from the path.
  // Nullopt with `error` set ("PATH: ...") when the file, its name or its drawing is wrong.
  static std::optional<std::string> ConvertFile(const std::filesystem::path& path, LevelInfo* info = nullptr,
                                                std::string* error = nullptr,
                                                std::int64_t modified = PACKAGED_MODIFIED);
};
