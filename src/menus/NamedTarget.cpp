/*
 * Keeps a shared name-to-target map that targets join in Awake and leave in OnDestroy; followers
 * look their target up again each frame, so it may appear or vanish at any time.
 */
#include "menus/NamedTarget.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

using namespace engine;

NamedTarget* NamedTarget::Find(const std::string& name) {
  auto it = _namedTargets.find(name);
  return it == _namedTargets.end() ? nullptr : it->second.Get();
}

void NamedTarget::Awake() {
  // A dead entry reads as null here, so a new target can take over its name.
  if (myName.empty() || Find(myName)) return;
  _namedTargets[myName] = Ref<NamedTarget>(this);
}

void NamedTarget::OnDestroy() {
  auto it = _namedTargets.find(myName);
  // A duplicate that never registered must not remove the living holder's entry.
  if (it != _namedTargets.end() && (it->second.Get() == this || !it->second.Get())) _namedTargets.erase(it);
}

void StayOnTarget::LateUpdate() {
  NamedTarget* target = NamedTarget::Find(targetName);
  if (!target) return;
  Vector3 p = target->transform().position();
  if (target->isInWorldSpace) {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vector3 s = cam->WorldToScreenPoint(p);
    // Only x and y come from the projection; the follower keeps its own depth.
    p = {s.x, s.y, transform().position().z};
  }
  // Under a screen-space canvas world units are screen pixels.
  transform().SetPosition(p);
  transform().SetRotation(target->transform().rotation());
}
