#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "level/BlockEventHook.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine
class IsEdgeBlock;

// Edge blocks show a randomly picked sprite with an outline; interior blocks show only their blob
// and lose their collider, since nothing can reach them.
class SimpleBlockPlacer : public engine::Behaviour {
 public:
  // Template values.
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // the edge look
  engine::Ref<engine::SpriteRenderer> blobRenderer;    // the interior look
  engine::Ref<engine::SpriteRenderer> outlineRenderer;
  engine::Ref<engine::Collider2D> disableCollider;     // switched off on interior blocks
  std::vector<engine::SpritePtr> singleSprites;

  void Awake() override;

 private:
  void HandleRealignEarly();
  void HandleRealignLate();

  IsEdgeBlock* _isEdgeBlock = nullptr;
  BlockEventHook _onInitialize, _onEarly, _onLate;
};
