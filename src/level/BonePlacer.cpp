/*
 * Rebuilds chains of edge pieces in two steps driven by the parent block's realign events. The
 * first step returns a block to its unplaced look, and the late step lets a block that is still
 * unplaced start a chain, which recurses from neighbour to neighbour and marks them as placed. The
 * placement field is the shared state: neighbours read it to see who is still free, so they must
 * be reset before a chain is built.
 */
#include "level/BonePlacer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "level/IsEdgeBlock.h"
#include "level/SBlock.h"

namespace {
// An unset reference is skipped, so a block may lack any of the three renderers.
template <typename T>
void Enable(const engine::Ref<T>& ref, bool on) {
  if (T* c = ref.Get()) c->SetEnabled(on);
}
}  // namespace

void BonePlacer::Awake() {
  _isEdgeBlock = GetComponent<IsEdgeBlock>();
  if (SBlock* block = GetComponentInParent<SBlock>()) {
    _onRealign = BlockEventHook(*block, block->OnSectionRealign, [this] { HandleRealign(); });
    _onRealignLate = BlockEventHook(*block, block->OnSectionRealignLate, [this] { HandleRealignLate(); });
  }
}

void BonePlacer::HandleRealign() {
  Enable(spriteRenderer, false);
  Enable(outlineRenderer, false);
  Enable(blobRenderer, true);
  placement = Placement::none;
  for (auto& n : _unassignedEdgeNeighbors) n.Reset();
}

// Gives the neighbour's placer only if that neighbour is an edge block not yet in a chain; this is
// what ends a run.
BonePlacer* BonePlacer::Available(int direction) const {
  if (!_isEdgeBlock) return nullptr;
  IsEdgeBlock* neighbour = _isEdgeBlock->upRightDownLeftNeighbors[static_cast<size_t>(direction)].Get();
  if (!neighbour || !neighbour->isEdgeBlock) return nullptr;
  BonePlacer* placer = neighbour->bonePlacer.Get();
  return placer && placer->placement == Placement::none ? placer : nullptr;
}

void BonePlacer::HandleRealignLate() {
  if (placement != Placement::none || !_isEdgeBlock || !_isEdgeBlock->isEdgeBlock) return;
  for (int d = 0; d < 4; ++d) _unassignedEdgeNeighbors[static_cast<size_t>(d)] = Available(d);
  auto has = [&](int d) { return static_cast<bool>(_unassignedEdgeNeighbors[static_cast<size_t>(d)]); };
  // Vertical partners are tried before horizontal ones, so a corner block with free neighbours
  // above and to the right joins the vertical run.
  if (has(0)) {
    ChosenDirection(0);
  } else if (has(2)) {
    ChosenDirection(2);
  } else if (has(1)) {
    ChosenDirection(1);
  } else if (has(3)) {
    ChosenDirection(3);
  }
  if (placement == Placement::none) SetSprite(Placement::single, 1);
}

// The second call overwrites the starting block's own piece. For a run of three started at the
// bottom, the first call makes the top block an end pointing up and the other two middles; the
// second finds nothing below and turns the bottom block into an end pointing down.
void BonePlacer::ChosenDirection(int direction) {
  PlaceInternal(direction);
  PlaceInternal(GetOppositeDirection(direction));
}

bool BonePlacer::PlaceInternal(int direction) {
  if (BonePlacer* next = Available(direction)) {
    next->PlaceDirection(direction);
    SetSprite(Placement::mid, direction);
    return true;
  }
  SetSprite(Placement::top, direction);
  return false;
}

bool BonePlacer::PlaceDirection(int direction) {
  if (placement != Placement::none || !_isEdgeBlock || !_isEdgeBlock->isEdgeBlock) return false;
  PlaceInternal(direction);
  return true;
}

void BonePlacer::SetSprite(Placement newPlacement, int direction) {
  const std::vector<engine::SpritePtr>& choice =
      newPlacement == Placement::single ? singleSprite : newPlacement == Placement::mid ? midSprite : topSprite;
  if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
    // An empty list leaves the renderer's present sprite, though the piece is still turned.
    if (!choice.empty()) r->sprite = choice[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(choice.size())))];
    r->transform().SetUp(_vectorDirections[static_cast<size_t>(direction)]);
  }
  Enable(spriteRenderer, true);
  Enable(outlineRenderer, true);
  Enable(blobRenderer, false);
  placement = newPlacement;
  _pieceDirection = direction;
}
