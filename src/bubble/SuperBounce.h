#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class SpriteRenderer;
}

// Marks a super-bouncy block: the bubble reflects off it instead of sticking.
class SuperBounce : public engine::Behaviour {
 public:
  static constexpr float FLASH_TIME = 0.2f;

  engine::SpriteRenderer* highlightRenderer = nullptr;  // white flash over the block, normally off
  engine::Event<> OnTrigger;                            // each bounce, for the block's other visuals

  // Flashes the block: the highlight shows white and fades out.
  void Trigger();
};
