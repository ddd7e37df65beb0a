#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

// The high-contrast assist on one hazard: a rim of warning yellow and black around the hazard's
// picture (solid silhouettes of it, wider than it and behind it), which reads on light and dark
// backgrounds alike. It follows the picture it rims (its sprite, whether it shows, its mirroring)
// and shows only while the assist is on.
class HazardContrast : public engine::Behaviour {
 public:
  static constexpr float OUTER_SCALE = 1.4f;  // how far the yellow reaches past the picture
  static constexpr float INNER_SCALE = 1.18f;
  static constexpr engine::Color OUTER_COLOR = engine::Color::FromRGB(0xFFD400);
  static constexpr engine::Color INNER_COLOR = engine::Color::FromRGB(0x000000);

  engine::Ref<engine::SpriteRenderer> source;  // the hazard's picture

  // Adds the rim for `picture` on the picture's object.
  static HazardContrast* Add(engine::SpriteRenderer& picture);
  // The sprite's shape in solid white (its alpha kept), made once per sprite.
  static engine::SpritePtr Silhouette(const engine::SpritePtr& sprite);

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void Follow();
  engine::Ref<engine::SpriteRenderer> _outer;
  engine::Ref<engine::SpriteRenderer> _inner;
  engine::SpritePtr _shownSprite;  // the picture's sprite the rims were made for
  engine::Subscription _onChanged;
};
