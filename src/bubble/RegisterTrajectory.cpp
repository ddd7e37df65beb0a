/*
 * Passes the predicted path's touch and release on to a block's listeners, and finds the surface
 * that a collider belongs to.
 */
#include "bubble/RegisterTrajectory.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "platform/Audio.h"

void RegisterTrajectory::Register() {
  Audio::Event("traj_max_height");
  OnRegister.Raise();
}

void RegisterTrajectory::Deregister() { OnDeregister.Raise(); }

RegisterTrajectory* RegisterTrajectory::Find(const engine::Collider2D* collider) {
  if (!collider) return nullptr;
  return collider->gameObject().GetComponentInParent<RegisterTrajectory>();
}

bool RegisterTrajectory::IsRejumpable(const engine::Collider2D* collider) {
  RegisterTrajectory* rt = Find(collider);
  // No collider, or no surface on it or above it, counts as not rejumpable.
  return rt && rt->isRejumpable;
}
