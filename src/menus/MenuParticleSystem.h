#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class ParticleSystem;
}
namespace engine::ui {
class Image;
}

// Bubbles that rise from the menu's big bubble; hearts among them while the Valentine's levels
// are switched on. A particle system runs them, and the menu's own canvas draws them (behind
// the pages and over the backdrop), one picture per living particle.
class MenuParticleSystem : public engine::Behaviour {
 public:
  static constexpr int MAX_PARTICLES = 32;
  static constexpr float RATE = 4;           // per second
  static constexpr float RADIUS = 240;       // canvas units around the emitter: out to the bubble's rim
  // Canvas units per second, upwards: slow and short-lived enough that they fade above the glass
  // and below the title.
  static constexpr float MIN_SPEED = 35, MAX_SPEED = 75;
  static constexpr float MIN_SIZE = 28, MAX_SIZE = 72;

  engine::SpritePtr normalSprite;
  std::vector<engine::SpritePtr> valentinesSprites;
  engine::Ref<engine::ParticleSystem> particleSystem;

  // The pictures particles take, in turn.
  const std::vector<engine::SpritePtr>& sprites() const { return _sprites; }
  int shownCount() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  std::vector<engine::SpritePtr> _sprites;
  std::vector<engine::Ref<engine::ui::Image>> _images;
  float _pixelsPerUnit = 0;
};
