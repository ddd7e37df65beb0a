/*
 * Moves the overlay's opacity a fixed fraction of the remaining way towards the reverse time
 * base's speed each frame.
 */
#include "bubble/ShotEffects.h"

#include "bubble/ShotTimeManager.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"

void ShotEffects::Update() {
  engine::ui::CanvasGroup* group = canvasGroup.Get();
  if (!group || !ShotTimeManager::instance) return;
  group->alpha = engine::Mathf::Lerp(group->alpha, ShotTimeManager::instance->currentReverseTimeScale, lerpSpeed);
}
