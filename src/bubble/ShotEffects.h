#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine::ui {
class CanvasGroup;
}

// A full-screen overlay that fades in during slow motion: its opacity follows the reverse time
// base's speed (the normal time scale while slow, slowTimeScale otherwise).
class ShotEffects : public engine::Behaviour {
 public:
  static constexpr float LERP_SPEED = 0.1f;

  float lerpSpeed = LERP_SPEED;  // blend per frame
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;

  void Update() override;
};
