/*
 * Moves the reach target out with a tween and back in one jump, killing a running tween first so
 * that it cannot go on pulling the transform elsewhere.
 */
#include "characters/ArmTarget.h"

#include "engine/core/GameObject.h"
#include "platform/Audio.h"

engine::Tween ArmTarget::FoldOut() {
  Audio::Event("ui_zidi_magni");
  _fold.Kill();
  engine::GameObject* to = foldOutTarget.Get();
  // The sound has played by now, and the caller gets an empty tween.
  if (!to) return {};
  _fold = engine::Tween::Move(transform(), to->transform().position(), foldOutTime)
              .SetEase(easeMethod)
              .SetUpdate(true)
              .SetTarget(&transform());
  return _fold;
}

void ArmTarget::FoldIn() {
  _fold.Kill();
  if (engine::GameObject* from = foldInTarget.Get()) transform().SetPosition(from->transform().position());
}
