#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "level/BlockEventHook.h"

namespace engine {
class SpriteRenderer;
}
class IsEdgeBlock;

// Chains of pieces along the open edges of a mass of blocks: a straight run of edge blocks becomes
// one chain whose two ends point outward along the run and whose blocks between are middle pieces;
// an edge block with no partner is a lone piece. Lives beside the block's IsEdgeBlock.
class BonePlacer : public engine::Behaviour {
 public:
  enum class Placement { none = 0, top = 1, mid = 2, single = 3 };

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::SpriteRenderer> blobRenderer;
  engine::Ref<engine::SpriteRenderer> outlineRenderer;
  std::vector<engine::SpritePtr> topSprite, midSprite, singleSprite;

  Placement placement = Placement::none;  // read by neighbours

  // Continues a chain arriving from the neighbour behind; false when this block takes no part.
  bool PlaceDirection(int direction);
  // Starts a chain through this block along direction and its opposite.
  void ChosenDirection(int direction);
  // The direction the piece points to (up, right, down, left as 0 to 3) after its placement.
  int pieceDirection() const { return _pieceDirection; }

  static int GetOppositeDirection(int dir) { return (dir + 2) % 4; }

  void Awake() override;

 private:
  void HandleRealign();
  void HandleRealignLate();
  BonePlacer* Available(int direction) const;
  bool PlaceInternal(int direction);
  void SetSprite(Placement newPlacement, int direction);

  static constexpr std::array<engine::Vector2, 8> _vectorDirections = {
      engine::Vector2{0, 1},  engine::Vector2{1, 0},   engine::Vector2{0, -1},  engine::Vector2{-1, 0},
      engine::Vector2{1, 1},  engine::Vector2{1, -1},  engine::Vector2{-1, -1}, engine::Vector2{-1, 1}};
  IsEdgeBlock* _isEdgeBlock = nullptr;
  std::array<engine::Ref<BonePlacer>, 4> _unassignedEdgeNeighbors;
  int _pieceDirection = 0;
  BlockEventHook _onRealign, _onRealignLate;
};
