/*
 * Fades a highlight sprite in and out on the two events of a RegisterTrajectory. Awake finds both
 * objects and hides the sprite, OnEnable subscribes and OnDisable leaves again. Each handler first
 * kills the fade already running on the sprite, so quick changes of state do not leave two fades
 * pulling at one alpha.
 */
#include "effects/RegisterReaction.h"

#include "bubble/RegisterTrajectory.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace {
// The sprite is set as the tween's target because the handlers kill fades by that target.
engine::Tween FadeSprite(engine::SpriteRenderer* sr, float alpha, float duration) {
  return engine::Tween::ToAlpha([sr] { return sr->color; }, [sr](engine::Color c) { sr->color = c; }, alpha,
                                duration)
      .SetTarget(sr)
      .SetUpdate(true);
}
}  // namespace

void RegisterReaction::Awake() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!registerTrajectory) registerTrajectory = GetComponentInParent<RegisterTrajectory>();
  if (auto* sr = spriteRenderer.Get()) {
    // The authored alpha must be read before the colour is cleared below; it is the value
    // HandleRegister fades back to.
    _startAlpha = sr->color.a;
    _clearColor = sr->color.WithAlpha(0);
    sr->color = _clearColor;
  }
}

void RegisterReaction::OnEnable() {
  if (auto* sr = spriteRenderer.Get()) sr->SetEnabled(false);
  if (auto* rt = registerTrajectory.Get()) {
    _subscribedTo = rt;
    _onRegister = rt->OnRegister.Subscribe([this] { HandleRegister(); });
    _onDeregister = rt->OnDeregister.Subscribe([this] { HandleDeregister(); });
  }
}

void RegisterReaction::OnDisable() {
  if (auto* rt = _subscribedTo.Get()) {
    rt->OnRegister.Unsubscribe(_onRegister);
    rt->OnDeregister.Unsubscribe(_onDeregister);
  }
  _subscribedTo.Reset();
  _onRegister = _onDeregister = 0;
}

void RegisterReaction::HandleRegister() {
  auto* sr = spriteRenderer.Get();
  if (!sr) return;
  // A fade-out left running would go on lowering the alpha and switch the sprite off at its end.
  engine::Tween::Kill(sr);
  sr->SetEnabled(true);
  FadeSprite(sr, _startAlpha, fadeTime);
}

void RegisterReaction::HandleDeregister() {
  auto* sr = spriteRenderer.Get();
  if (!sr) return;
  engine::Tween::Kill(sr);
  // The callback runs later, when the sprite may be gone, so it holds a Ref and checks it.
  engine::Ref<engine::SpriteRenderer> ref(sr);
  FadeSprite(sr, 0, fadeTime).OnComplete([ref] {
    if (auto* s = ref.Get()) s->SetEnabled(false);
  });
}
