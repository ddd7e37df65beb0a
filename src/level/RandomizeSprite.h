#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

// Shows one of its sprites, picked at random when it is made, so repeated pieces differ.
class RandomizeSprite : public engine::Behaviour {
 public:
  std::vector<engine::SpritePtr> sprites;

  void Awake() override;

 private:
  engine::SpriteRenderer* _spriteRenderer = nullptr;  // its own, else its first child's
};
