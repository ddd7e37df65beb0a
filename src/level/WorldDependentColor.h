#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}

// Tints its sprite renderer (its own, else its first child's) with the current world's colour
// whenever it is enabled; a world past the end of the array takes the first colour.
class WorldDependentColor : public engine::Behaviour {
 public:
  std::vector<engine::Color> colors;
  // Also on every new section while enabled, for an object that outlives a level (the sky) and
  // may see the next world's level.
  bool followSections = false;

  void OnEnable() override;
  void OnDisable() override;
  // Tints again, for a renderer whose sprite was swapped or a world that changed.
  void UpdateColor();

 private:
  engine::SpriteRenderer* _spriteRenderer = nullptr;
  engine::Subscription _onNewSection;
};
