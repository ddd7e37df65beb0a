/*
 * Drives the bubble's colours each frame and its visibility through the scale of its first child.
 * Update writes to shared materials, which is why OnDestroy resets them, while Fade runs a
 * sequence on the child and replaces a fade still in progress.
 */
#include "bubble/AnimateBubble.h"

#include <algorithm>
#include <cmath>

#include "bubble/ShotManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using engine::Color;

void AnimateBubble::Awake() {
  if (transform().childCount() > 0) _child = transform().GetChild(0);
}

void AnimateBubble::Update() {
  // The sine is mapped from -1..1 to 0..1, so the colour swings fully between both ends.
  _normalColor = Color::Lerp(normalColor1, normalColor2, 0.5f + 0.5f * std::sin(engine::Time::time * changeFreq));
  if (slimeMaterial) slimeMaterial->tintColor = _normalColor;
  bool noJumpLeft = ShotManager::instance && ShotManager::instance->normalJumps <= 0;
  _currentColor = noJumpLeft ? noJumpsColor : _normalColor;
  if (trailMaterial) trailMaterial->color = _currentColor;
  if (particleMaterial) particleMaterial->tintColor = _currentColor;
}

void AnimateBubble::OnDestroy() {
  // The materials outlive this bubble; leave them as they were made.
  for (BubbleMaterial* m : {particleMaterial, trailMaterial, slimeMaterial})
    if (m) m->Reset();
}

bool AnimateBubble::isVisible() const { return !_child || _child->localScale().x >= VISIBLE_SCALE; }

void AnimateBubble::Fade(bool doFadeIn) {
  if (!gameObject().activeInHierarchy() || !_child) return;
  _fade.Stop();
  _fade = StartSequence(FadeCr(doFadeIn));
}

// Starts from the current scale, so a reversed fade does not jump. Fading out from 1, a curve
// value of 1.1 gives -0.1, which is clamped to 0.
engine::Sequence AnimateBubble::FadeCr(bool doFadeIn) {
  co_await engine::NextFrame{};
  float start = _child->localScale().x;
  float end = doFadeIn ? 1.0f : 0.0f;
  for (float t = 0; t < fadeTime; t += engine::Time::deltaTime) {
    // The curve swings a little past its end; shrinking, that would turn the picture inside out.
    _child->SetLocalScale(std::max(0.0f, engine::Mathf::LerpUnclamped(start, end, fadeCurve.Evaluate(t / fadeTime))));
    co_await engine::NextFrame{};
  }
  _child->SetLocalScale(end);
}
