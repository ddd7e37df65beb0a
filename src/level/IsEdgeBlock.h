#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "level/BlockEventHook.h"

class BonePlacer;
class SBlock;

// Finds, when the section realigns, whether the block is on an edge of its mass of blocks, which
// sides are open and which neighbours it has.
class IsEdgeBlock : public engine::Behaviour {
 public:
  // Template values.
  engine::LayerMask groundLayer;
  engine::Ref<BonePlacer> bonePlacer;  // read by neighbouring bone placers

  // Results of the last test.
  bool isEdgeBlock = false;
  // Neighbours up, right, down, left; none where the side is open or the neighbour has no test.
  std::array<engine::Ref<IsEdgeBlock>, 4> upRightDownLeftNeighbors;
  // For each open side in test order, the rotation (degrees) whose up axis points out of it.
  std::vector<float> edgeRotations;

  engine::Event<bool> OnCheckEdge;

  void CheckIfEdge();

  void Awake() override;

 private:
  static constexpr engine::Vector2 CHECK_DIRECTIONS[8] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0},
                                                          {1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  BlockEventHook _onRealign;
};
