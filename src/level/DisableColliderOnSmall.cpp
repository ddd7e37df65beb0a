/*
 * Compares strictly every frame, so at the default threshold a scale of exactly 0.5 turns the
 * collider off.
 */
#include "level/DisableColliderOnSmall.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

void DisableColliderOnSmall::Awake() { _collider = GetComponent<engine::Collider2D>(); }

void DisableColliderOnSmall::Update() {
  if (_collider) _collider->SetEnabled(threshold < transform().lossyScale().x);
}
