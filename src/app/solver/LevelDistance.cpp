#include "app/solver/LevelDistance.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <queue>

#include "level/BlockType.h"
#include "level/Blueprint.h"
#include "level/TileData.h"

namespace {

constexpr int OPEN_COST = 2;     // per straight step; diagonals cost 3
constexpr int LOCKED_COST = 8;   // a lock opens once its key is taken
constexpr int TURNING_COST = 8;  // a turning block swings a bubble stuck to it round to its far side

// What the bubble cannot be inside of. Pickups, characters, water, pads, decorations and one-way
// ledges are open.
int CostOf(BlockType type) {
  // Nothing is built for a kind this version does not know.
  if (!BlockTypes::IsValid(static_cast<std::int64_t>(type))) return OPEN_COST;
  switch (type) {
    case BlockType::start:
    case BlockType::end:
    case BlockType::power:
    case BlockType::powerNograv:
    case BlockType::valuable:
    case BlockType::key:
    case BlockType::water:
    case BlockType::current:
    case BlockType::oneWay:
    case BlockType::vanishBlock:
    case BlockType::pinwheel:        // a decoration
    case BlockType::stickySpecial:   // the pads catch the bubble at their centre: a place to be
    case BlockType::stickyReverse:
    case BlockType::stickyNormal:
      return OPEN_COST;
    case BlockType::keyBlock:
    case BlockType::inverseLock:
      return LOCKED_COST;
    case BlockType::rotatingBlock:
      return TURNING_COST;
    default:
      return 0;
  }
}

int FloorOf(float v) { return static_cast<int>(std::floor(v)); }

}  // namespace

LevelDistance::LevelDistance(const Blueprint& blueprint, engine::Vector2 origin) : _origin(origin) {
  int maxX = INT_MIN, maxY = INT_MIN;
  _minX = _minY = INT_MAX;
  for (const auto& t : blueprint.tileDataList) {
    int x = FloorOf(t->localPosition.x), y = FloorOf(t->localPosition.y);
    _minX = std::min(_minX, x), _minY = std::min(_minY, y);
    maxX = std::max(maxX, x), maxY = std::max(maxY, y);
  }
  if (blueprint.tileDataList.empty()) return;
  _columns = maxX - _minX + 1;
  _rows = maxY - _minY + 1;
  _cost.assign(static_cast<size_t>(_columns * _rows), OPEN_COST);
  for (const auto& t : blueprint.tileDataList) {
    int i = (FloorOf(t->localPosition.y) - _minY) * _columns + (FloorOf(t->localPosition.x) - _minX);
    _cost[static_cast<size_t>(i)] = CostOf(t->blockType);
  }
}

int LevelDistance::Index(engine::Vector2 world) const {
  int x = FloorOf(world.x - _origin.x) - _minX, y = FloorOf(world.y - _origin.y) - _minY;
  if (x < 0 || y < 0 || x >= _columns || y >= _rows) return -1;
  return y * _columns + x;
}

std::vector<int> LevelDistance::From(const std::vector<engine::Vector2>& targets) const {
  std::vector<int> dist(_cost.size(), UNREACHABLE);
  using Node = std::pair<int, int>;  // distance, cell
  std::priority_queue<Node, std::vector<Node>, std::greater<>> open;
  for (engine::Vector2 t : targets) {
    int i = Index(t);
    if (i < 0) continue;
    dist[static_cast<size_t>(i)] = 0;
    open.push({0, i});
  }
  while (!open.empty()) {
    auto [d, i] = open.top();
    open.pop();
    if (d > dist[static_cast<size_t>(i)]) continue;
    int x = i % _columns, y = i / _columns;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx, ny = y + dy;
        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= _columns || ny >= _rows) continue;
        int n = ny * _columns + nx;
        int cost = _cost[static_cast<size_t>(n)];
        if (cost == 0) continue;
        int nd = d + cost + (dx != 0 && dy != 0 ? 1 : 0);
        if (nd < dist[static_cast<size_t>(n)]) {
          dist[static_cast<size_t>(n)] = nd;
          open.push({nd, n});
        }
      }
  }
  return dist;
}

int LevelDistance::At(const std::vector<int>& field, engine::Vector2 world) const {
  int i = Index(world);
  return i < 0 ? UNREACHABLE : field[static_cast<size_t>(i)];
}
