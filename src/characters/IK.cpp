/*
 * Solves a two-bone arm with the law of cosines. UpdateBones must measure the lengths first, since
 * Solve does nothing until both are positive.
 */
#include "characters/IK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

using engine::Vector2;

engine::Transform* IK::Forearm() const {
  const auto& children = transform().children();
  return children.empty() ? nullptr : children.front();
}

void IK::UpdateBones() {
  engine::Transform* forearm = Forearm();
  const float upperAngle = transform().localRotation();
  const float foreAngle = forearm ? forearm->localRotation() : 0;
  if (forearm) forearm->SetLocalRotation(0);
  transform().SetLocalRotation(invert ? 180.0f : 0.0f);
  Vector2 shoulder(transform().position());
  if (engine::GameObject* e = elbow.Get()) {
    Vector2 at(e->transform().position());
    d1 = (at - shoulder).magnitude();
    if (engine::GameObject* h = hand.Get()) d2 = (Vector2(h->transform().position()) - at).magnitude();
  }
  transform().SetLocalRotation(upperAngle);
  if (forearm) forearm->SetLocalRotation(foreAngle);
}

void IK::Solve() {
  engine::GameObject* target = targetPos.Get();
  if (!target || d1 <= 0 || d2 <= 0) return;
  Vector2 d = Vector2(target->transform().position()) - Vector2(transform().position());
  // c is the cosine of the elbow's bend. With both bones 1 long and the target at (1, 1), c is 0,
  // the bend 90 degrees and theta1 0.
  const float c = (d.x * d.x + d.y * d.y - d1 * d1 - d2 * d2) / (2 * d1 * d2);
  outOfRange = std::fabs(c) > 1;
  // The clamp keeps acos defined: too far gives a straight arm, too near a fully folded one.
  theta2 = std::acos(std::clamp(c, -1.0f, 1.0f));
  if (invert) theta2 = -theta2;
  const float along = d1 + d2 * std::cos(theta2), across = d2 * std::sin(theta2);
  theta1 = d.x == 0 && d.y == 0 ? 0 : std::atan2(d.y * along - d.x * across, d.x * along + d.y * across);
  if (!toggleIK) return;
  // theta1 is a world angle, while theta2 is relative to the upper arm.
  transform().SetRotation(theta1 * RAD_TO_DEG);
  if (engine::Transform* forearm = Forearm()) forearm->SetLocalRotation(theta2 * RAD_TO_DEG);
}
