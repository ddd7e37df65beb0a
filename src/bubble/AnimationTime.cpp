#include "bubble/AnimationTime.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

void AnimationTime::OnEnable() {
  // The animator asks for its frame time once per frame, right after the updates.
  if (auto* animator = GetComponent<engine::Animator>())
    animator->SetDeltaProvider([self = engine::Ref<AnimationTime>(this)] {
      return self ? ShotTimeManager::DeltaTime(self->animationTimeScale) : 0.0f;
    });
}
