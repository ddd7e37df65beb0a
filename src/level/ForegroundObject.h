#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "scenes/GrabBag.h"

namespace engine {
class SpriteRenderer;
}

// A decoration that takes a new place and picture whenever it is shown: its sprite moves to a
// random point within randomRadius of the object and takes the next sprite of a bag shared by
// every foreground decoration, so successive decorations use every picture once before any repeats.
class ForegroundObject : public engine::Behaviour {
 public:
  float randomRadius = 0;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::vector<engine::SpritePtr> randomSprites;

  // Made by the first decoration, with as many members as its sprites; every decoration carries at
  // least that many.
  static inline std::unique_ptr<GrabBag> grabbag;

  void Awake() override;
  void OnEnable() override;
  void Draw();
};
