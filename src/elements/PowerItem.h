#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

// A power item: the bubble passing through it gets its full jump budget back and takes on the
// item's gravity scale; the item leaves and comes back after respawnTime, whatever the bubble does
// meanwhile. Sits on a child at the centre of its block.
class PowerItem : public engine::Behaviour {
 public:
  static constexpr int BURST_COUNT = 10;
  static constexpr float AWAY_DISTANCE = 100;  // along world x, out of reach
  static constexpr float HIGHLIGHT_FADE_TIME = 0.6f;

  // Template values.
  float respawnTime = 0;
  engine::Color particleColor;
  float gravityScale = 0;
  engine::Ref<engine::SpriteRenderer> highlightRenderer;  // flashes when the item is back

  bool isAway() const { return _isAway; }

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  engine::Sequence DisappearSomeTime();
  bool _isAway = false;
};
