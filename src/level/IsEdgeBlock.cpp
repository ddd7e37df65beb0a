/*
 * On OnSectionRealign the block tests the four points beside it, then the corners if no side was
 * open, and raises OnCheckEdge with the result. The fields are filled before the event, so
 * listeners can read them.
 */
#include "level/IsEdgeBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "level/SBlock.h"

void IsEdgeBlock::Awake() {
  if (SBlock* block = GetComponentInParent<SBlock>())
    _onRealign = BlockEventHook(*block, block->OnSectionRealign, [this] {
      CheckIfEdge();
      OnCheckEdge.Raise(isEdgeBlock);
    });
}

void IsEdgeBlock::CheckIfEdge() {
  // The loop below only ever sets the flag and appends rotations, so both are cleared first.
  isEdgeBlock = false;
  edgeRotations.clear();
  engine::Vector2 at = transform().position();
  for (int side = 0; side < 4; ++side) {
    engine::Vector2 d = CHECK_DIRECTIONS[side];
    if (engine::Collider2D* hit = engine::Physics2D::OverlapPoint(at + d, groundLayer)) {
      upRightDownLeftNeighbors[side] = hit->GetComponent<IsEdgeBlock>();
    } else {
      isEdgeBlock = true;
      upRightDownLeftNeighbors[side] = nullptr;
      float angle = engine::Transform::AngleOfUp(d);
      // Moves -180 to 180, so one direction has one value.
      edgeRotations.push_back(angle <= -180.0f ? angle + 360.0f : angle);
    }
  }
  if (isEdgeBlock) return;
  // Closed on all four sides: still an edge when a corner is open.
  for (int diagonal = 4; diagonal < 8; ++diagonal)
    if (!engine::Physics2D::OverlapPoint(at + CHECK_DIRECTIONS[diagonal], groundLayer)) {
      // edgeRotations stays empty here, as it lists open sides only.
      isEdgeBlock = true;
      return;
    }
}
