#include "characters/LookAfterBubble.h"

#include <algorithm>
#include <cmath>

#include "bubble/Bubble.h"
#include "engine/core/GameObject.h"

using engine::Vector2;

void LookAfterBubble::Awake() { _rest = Vector2(transform().localPosition()); }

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
  Vector2 v = head - _target;
  float distance = v.magnitude();
  float tilt = std::clamp(distance * lookAfterAmount, 0.0f, lookAfterMax);
  // The look direction leans from the screen normal towards the target by tilt; its part in the
  // screen's plane is how far the face slides.
  Vector2 towards = distance > 0 ? v * (-1.0f / distance) : Vector2{0, 0};
  float x = towards.x * tilt, y = towards.y * tilt, z = 1 - tilt;
  float n = std::sqrt(x * x + y * y + z * z);
  Vector2 desired = n > 0 ? Vector2{x / n, y / n} * faceRadius : Vector2{0, 0};
  _turn = _turn + (desired - _turn) * EASE;
  transform().SetLocalPosition({_rest.x + _turn.x, _rest.y + _turn.y, transform().localPosition().z});
}
