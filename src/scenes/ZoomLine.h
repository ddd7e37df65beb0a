#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Ease.h"

namespace engine::ui {
class Image;
}

// A speed line of the zoom effect: grows from nothing in a random direction, shoots out along it
// while fading, and goes back to the pool. Game time, as authored.
class ZoomLine : public engine::Behaviour {
 public:
  static constexpr float WAIT_AFTER_SCALE = 0.1f;

  float waitAfterScale = WAIT_AFTER_SCALE;  // real time
  engine::Ease scaleEase = engine::Ease::OutQuad;
  float scaleTime = 0.15f;
  engine::Vector3 scaleSize{1, 1, 1};
  engine::Ease moveEase = engine::Ease::InQuad;
  float moveTime = 0.35f;
  float moveAmount = 900;
  engine::Ease alphaEase = engine::Ease::InQuad;
  float endAlpha = 0;
  float alphaTime = 0.35f;
  engine::Ref<engine::ui::Image> image;

  void OnEnable() override;

 private:
  engine::Sequence AnimateCr();
};
