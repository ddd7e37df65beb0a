/*
 * Builds tile lists and blueprints for tests from rows of characters. Tiles looks up each
 * character in the table returned by Legend and works out the position from the row and column,
 * and MakeBlueprint puts the result into an otherwise default blueprint. Everything is static, and
 * the only shared state is the constant table.
 */
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "level/BlockType.h"
#include "level/Blueprint.h"
#include "level/TileData.h"

// Levels drawn as text, one character per cell, the top row first; the bottom-left cell's centre
// is (0.5, 0.5). Each character names a kind and the tile's turn.
class LevelMap {
 public:
  // One kind can have several symbols that differ only in rotation: '^', 'v', '{' and '}' are all
  // spikeEdges, at 0, 180, 90 and -90.
  struct Glyph {
    char symbol;
    BlockType type;
    float rotation;
  };
  // The table is built on the first call and lives until the program ends, so pointers into it
  // stay valid. A symbol may appear only once, because Tiles keeps the last match and a duplicate
  // would hide the earlier entry. '.' and ' ' cannot be symbols, since Tiles skips them before the
  // lookup.
  static const std::vector<Glyph>& Legend() {
    static const std::vector<Glyph> legend = {
        {'#', BlockType::regular, 0},        {'X', BlockType::deadly, 0},
        {'S', BlockType::start, 0},          {'E', BlockType::end, 0},
        {'P', BlockType::power, 0},          {'G', BlockType::valuable, 0},
        {'W', BlockType::pinwheel, 0},       {'T', BlockType::deadlyTravel, 0},
        {'K', BlockType::key, 0},            {'L', BlockType::keyBlock, 0},
        {'V', BlockType::vanishBlock, 0},    {'U', BlockType::upBlock, 0},
        {'^', BlockType::spikeEdges, 0},     {'v', BlockType::spikeEdges, 180},
        {'{', BlockType::spikeEdges, 90},    {'}', BlockType::spikeEdges, -90},
        {'M', BlockType::enemyNormal, 0},    {'C', BlockType::cannon, 0},
        {'c', BlockType::cannon, 180},       {'[', BlockType::cannon, 90},
        {']', BlockType::cannon, -90},       {'Y', BlockType::expanderSpike, 0},
        {'y', BlockType::expanderSpike, 180}, {'B', BlockType::superBouncy, 0},
        {'g', BlockType::stickyBlock, 0},    {'R', BlockType::rotatingBlock, 0},
        {'A', BlockType::aimingCannon, 0},   {'o', BlockType::stickySpecial, 0},
        {'r', BlockType::stickyReverse, 0},  {'n', BlockType::stickyNormal, 0},
        {'-', BlockType::oneWay, 0},         {'I', BlockType::inverseLock, 0},
        {'p', BlockType::powerNograv, 0},    {'m', BlockType::movingBlock, 0},
        {'w', BlockType::movingBlock, -90},  {'i', BlockType::ice, 0},
        {'~', BlockType::water, 0},          {'>', BlockType::current, -90},
        {'<', BlockType::current, 90},       {'u', BlockType::current, 0},
    };
    return legend;
  }

  // Tiles in reading order (top row first, left to right). '.' and ' ' are empty cells.
  static std::vector<std::shared_ptr<TileData>> Tiles(const std::vector<std::string>& rows) {
    std::vector<std::shared_ptr<TileData>> tiles;
    const float height = static_cast<float>(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) {
        char symbol = rows[r][c];
        if (symbol == '.' || symbol == ' ') continue;
        const Glyph* glyph = nullptr;
        for (const Glyph& g : Legend())
          if (g.symbol == symbol) glyph = &g;
        // Throwing makes a mistyped drawing stop the test instead of leaving a hole in the level.
        if (!glyph) throw std::invalid_argument(std::string("no block kind is drawn as '") + symbol + "'");
        // Rows run downwards while y runs upwards, hence the subtraction. With two rows, row 0
        // column 1 gives (1.5, 1.5) and row 1 column 0 gives (0.5, 0.5). Rows may differ in
        // length, as only the row count enters the formula.
        engine::Vector2 at{static_cast<float>(c) + 0.5f, height - static_cast<float>(r) - 0.5f};
        tiles.push_back(std::make_shared<TileData>(glyph->type, at, glyph->rotation));
      }
    return tiles;
  }

  // Reading "{}" yields a blueprint with no content of its own; only the tiles and the level info
  // are then set. A drawing without a start or an end is accepted.
  static std::shared_ptr<Blueprint> MakeBlueprint(const std::vector<std::string>& rows, LevelInfo info = {}) {
    std::shared_ptr<Blueprint> blueprint = Blueprint::FromJson("{}");
    blueprint->tileDataList = Tiles(rows);
    blueprint->levelInfo = info;
    return blueprint;
  }
};
