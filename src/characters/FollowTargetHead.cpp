/*
 * Moves a feature towards followTarget, working the offset out afresh each frame from the rest
 * position taken in Awake.
 */
#include "characters/FollowTargetHead.h"

#include "engine/core/GameObject.h"

using engine::Vector2;

void FollowTargetHead::Awake() { localStartPosition = Vector2(transform().localPosition()); }

void FollowTargetHead::Update() {
  engine::Transform* parent = transform().parent();
  Vector2 from = parent ? Vector2(parent->position()) : Vector2(transform().position());
  Vector2 d{0, 0};
  if (engine::GameObject* t = followTarget.Get()) d = from - Vector2(t->transform().position());
  // d points away from the target, so the minus sign turns the shift towards it.
  Vector2 offset = d * -followAmount;
  float length = offset.magnitude();
  if (length > maxFollow && length > 0) offset = offset * (maxFollow / length);
  // Resetting to rest before adding the world offset keeps shifts from piling up.
  transform().SetLocalPosition({localStartPosition.x, localStartPosition.y, transform().localPosition().z});
  engine::Vector3 world = transform().position();
  transform().SetPosition({world.x + offset.x, world.y + offset.y, world.z});
}
