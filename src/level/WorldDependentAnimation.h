#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

// One world's pictures for an animated sprite, under the same names as the frames it stands for.
struct SpriteSheet {
  std::vector<engine::SpritePtr> sprites;
};

// After everything else has chosen this frame's picture, swaps it for the current world's picture
// of the same name. The frames are made once; each world's sheet holds every frame name.
class WorldDependentAnimation : public engine::Behaviour {
 public:
  std::vector<SpriteSheet> spriteSheets;  // indexed by world number

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::SpriteRenderer* _spriteRenderer = nullptr;  // its own, else its first child's
  const engine::Sprite* _lastShown = nullptr;         // what it put there last, for which world
  int _lastWorld = -1;
};
