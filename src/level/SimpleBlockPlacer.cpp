/*
 * Switches a block between its edge and interior look in two realignment passes. The early pass
 * resets every block to the blob look with its collider on; the late pass reads the edge flag and
 * settles the result. Both are driven by the parent SBlock's events, so without one neither runs.
 */
#include "level/SimpleBlockPlacer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/IsEdgeBlock.h"
#include "level/SBlock.h"

namespace {
template <typename T>
void Enable(const engine::Ref<T>& ref, bool on) {
  // An unset reference is skipped, so a template may leave out a renderer or the collider.
  if (T* c = ref.Get()) c->SetEnabled(on);
}
}  // namespace

void SimpleBlockPlacer::Awake() {
  _isEdgeBlock = GetComponent<IsEdgeBlock>();
  if (SBlock* block = GetComponentInParent<SBlock>()) {
    // A block that was interior in its last section comes back from the pool without its
    // collider; its new neighbours look for it before the realignment passes run.
    _onInitialize = BlockEventHook(*block, block->OnInitialize, [this] { Enable(disableCollider, true); });
    _onEarly = BlockEventHook(*block, block->OnSectionRealignEarly, [this] { HandleRealignEarly(); });
    _onLate = BlockEventHook(*block, block->OnSectionRealignLate, [this] { HandleRealignLate(); });
  }
}

void SimpleBlockPlacer::HandleRealignEarly() {
  Enable(disableCollider, true);
  Enable(spriteRenderer, false);
  Enable(outlineRenderer, false);
  Enable(blobRenderer, true);
}

// A block without an IsEdgeBlock counts as interior. With no singleSprites, an edge block keeps
// the sprite it has.
void SimpleBlockPlacer::HandleRealignLate() {
  if (_isEdgeBlock && _isEdgeBlock->isEdgeBlock) {
    if (engine::SpriteRenderer* r = spriteRenderer.Get(); r && !singleSprites.empty())
      r->sprite = singleSprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(singleSprites.size())))];
    Enable(spriteRenderer, true);
    Enable(outlineRenderer, true);
    Enable(blobRenderer, false);
  } else {
    // The outline and blob are not touched here because the early pass has already set them.
    Enable(spriteRenderer, false);
    Enable(disableCollider, false);
  }
}
