#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

// One eye of a pair that blinks together: open for 0.3 to 3.3 s (each eye draws its own wait, the
// first to run out closes both), closed for 0.1 s. The first eye to update in a frame does the
// work for both. Closed, the eye and its pupil are hidden and the lid shows.
class Eye : public engine::Behaviour {
 public:
  static constexpr float BLINK_TIME = 0.1f;
  static constexpr float MIN_OPEN_TIME = 0.3f;
  static constexpr float OPEN_TIME_RANGE = 3.0f;

  std::int64_t frameCount = -1;
  bool blink = false;
  float blinkTime = 0;
  engine::Ref<engine::SpriteRenderer> pupil;     // optional
  engine::Ref<engine::SpriteRenderer> lid;       // optional: the closed eye
  engine::Ref<Eye> otherEye;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void Awake() override;
  void Update() override;

 private:
  void Show();
  static float OpenTime();
};
