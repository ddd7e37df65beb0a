/*
 * Moves a feature a limited distance towards its target each frame, starting again from the rest
 * position taken in Awake.
 */
#include "characters/FollowBubble.h"

#include <algorithm>
#include <cmath>

#include "bubble/Bubble.h"
#include "engine/core/GameObject.h"

using engine::Vector2;

void FollowBubble::Awake() { localStartPosition = Vector2(transform().localPosition()); }

void FollowBubble::Update() {
  Bubble* bubble = Bubble::instance;
  if (bubble && bubble->isDead()) return;
  engine::Transform* parent = transform().parent();
  // Measured from the parent, so the feature's own shift does not feed back into the distance.
  Vector2 from = parent ? Vector2(parent->position()) : Vector2(transform().position());
  Vector2 d{0, 0};
  if (stopFollowBubble) {
    if (engine::GameObject* t = otherFollowTarget.Get()) d = from - Vector2(t->transform().position());
  } else if (bubble && !bubble->isHidden()) {
    d = from - bubble->position();
  }
  // With followAmount 0.1 and a target 4 units to the right, d is (-4, 0) and the offset (0.4, 0).
  Vector2 offset = d * -followAmount;
  float length = offset.magnitude();
  if (length > maxFollow && length > 0) offset = offset * (maxFollow / length);
  engine::Vector3 rest{localStartPosition.x, localStartPosition.y, transform().localPosition().z};
  // Back to rest first, or the offsets would add up frame after frame.
  transform().SetLocalPosition(rest);
  engine::Vector3 world = transform().position();
  transform().SetPosition({world.x + offset.x, world.y + offset.y, world.z});
}
