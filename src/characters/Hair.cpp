/*
 * Sets the height from the pointer, staying put when PointerWorld returns false.
 */
#include "characters/Hair.h"

#include "engine/core/GameObject.h"

using engine::Vector2;

void Hair::Update() {
  Vector2 pointer;
  if (!PointerWorld(pointer)) return;
  transform().SetLocalPosition({0, pointer.y * AMOUNT, transform().localPosition().z});
}
