#pragma once
#include <vector>

#include "engine/core/Math.h"

class Blueprint;

// How far a point of the level is from a target cell, in cells, walking through open cells
// (eight neighbours). The solver's sense of progress: it says nothing about whether a flight
// can get there, only which resting places are nearer.
class LevelDistance {
 public:
  static constexpr int UNREACHABLE = 1 << 20;

  // Cells of the blueprint; `origin` is the section's world position.
  LevelDistance(const Blueprint& blueprint, engine::Vector2 origin);

  // Distances from every cell to the nearest of the targets (world points).
  std::vector<int> From(const std::vector<engine::Vector2>& targets) const;
  // The distance at a world point in a field made by From.
  int At(const std::vector<int>& field, engine::Vector2 world) const;

 private:
  int Index(engine::Vector2 world) const;

  engine::Vector2 _origin;
  int _columns = 0, _rows = 0;
  int _minX = 0, _minY = 0;
  std::vector<int> _cost;  // per cell: 0 blocked, else the cost of entering it
};
