/*
 * Slides a face towards the bubble or a default target. Update picks the target, FaceTurn gives
 * the wanted slide, and _turn eases towards it before being added to the rest position.
 */
#include "characters/LookAfterBubble.h"

#include <algorithm>
#include <cmath>

#include "bubble/Bubble.h"
#include "engine/core/GameObject.h"

using engine::Vector2;

void LookAfterBubble::Awake() { _rest = Vector2(transform().localPosition()); }

// For v = (4, 0), amount 0.1, max 0.5 and radius 0.1, the tilt is 0.4, the direction (-0.4, 0,
// 0.6) and the slide about -0.055 in x.
Vector2 LookAfterBubble::FaceTurn(Vector2 v, float amount, float max, float faceRadius) {
  float distance = v.magnitude();
  float tilt = std::clamp(distance * amount, 0.0f, max);
  Vector2 towards = distance > 0 ? v * (-1.0f / distance) : Vector2{0, 0};
  float x = towards.x * tilt, y = towards.y * tilt, z = 1 - tilt;
  float n = std::sqrt(x * x + y * y + z * z);
  return n > 0 ? Vector2{x / n, y / n} * faceRadius : Vector2{0, 0};
}

void LookAfterBubble::Update() {
  engine::Transform* parent = transform().parent();
  Vector2 head = Vector2(parent ? parent->position() : transform().position()) + headOffset;
  if (lookAfterBubble) {
    Bubble* bubble = Bubble::instance;
    _target = bubble && !bubble->isHidden() ? bubble->position() : head;
  } else if (engine::GameObject* t = defaultTarget.Get()) {
    _target = Vector2(t->transform().position());
  } else {
    _target = head;
  }
  Vector2 desired = FaceTurn(head - _target, lookAfterAmount, lookAfterMax, faceRadius);
  // Eases per frame, not per second: after ten frames about 35% of the gap to a still target
  // remains.
  _turn = _turn + (desired - _turn) * EASE;
  transform().SetLocalPosition({_rest.x + _turn.x, _rest.y + _turn.y, transform().localPosition().z});
}
