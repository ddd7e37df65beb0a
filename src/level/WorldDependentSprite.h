#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
namespace ui {
class Image;
}
}  // namespace engine

// Shows the current world's own sprite whenever it is enabled and, while enabled, for every new
// section; a world past the end of the array shows the first sprite. Goes on a sprite renderer (its
// own, else its first child's), or else on an interface image.
class WorldDependentSprite : public engine::Behaviour {
 public:
  std::vector<engine::SpritePtr> sprites;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void UpdateSprite();

 private:
  engine::SpriteRenderer* _spriteRenderer = nullptr;
  engine::ui::Image* _image = nullptr;
  engine::Subscription _onNewSection;
};
