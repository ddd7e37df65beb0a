/*
 * Slides a face towards defaultTarget using LookAfterBubble's FaceTurn, with no easing between
 * frames.
 */
#include "characters/LookAfterTargetHead.h"

#include "characters/LookAfterBubble.h"
#include "engine/core/GameObject.h"

using engine::Vector2;

void LookAfterTargetHead::Awake() { _rest = Vector2(transform().localPosition()); }

void LookAfterTargetHead::Update() {
  engine::Transform* parent = transform().parent();
  Vector2 head = Vector2(parent ? parent->position() : transform().position()) + headOffset;
  engine::GameObject* t = defaultTarget.Get();
  // Using the head itself as the target makes the distance zero, so FaceTurn returns no slide and
  // the face rests.
  _target = t ? Vector2(t->transform().position()) : head;
  _turn = LookAfterBubble::FaceTurn(head - _target, lookAfterAmount, lookAfterMax, faceRadius);
  transform().SetLocalPosition({_rest.x + _turn.x, _rest.y + _turn.y, transform().localPosition().z});
}
