#include "bubble/AnimateBubble.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

void AnimateBubble::Awake() {
  if (transform().childCount() > 0) _child = transform().GetChild(0);
}

bool AnimateBubble::isVisible() const { return !_child || _child->localScale().x >= VISIBLE_SCALE; }

void AnimateBubble::Fade(bool doFadeIn) {
  if (!gameObject().activeInHierarchy() || !_child) return;
  _fade.Stop();
  _fade = StartSequence(FadeCr(doFadeIn));
}

engine::Sequence AnimateBubble::FadeCr(bool doFadeIn) {
  co_await engine::NextFrame{};
  float start = _child->localScale().x;
  float end = doFadeIn ? 1.0f : 0.0f;
  for (float t = 0; t < fadeTime; t += engine::Time::deltaTime) {
    float k = engine::EvaluateEase(doFadeIn ? engine::Ease::OutBack : engine::Ease::InBack, t / fadeTime);
    _child->SetLocalScale(engine::Mathf::LerpUnclamped(start, end, k));
    co_await engine::NextFrame{};
  }
  _child->SetLocalScale(end);
}
