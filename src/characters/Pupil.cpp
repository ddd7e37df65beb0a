/*
 * Turns the mouse position into a world position through a camera and shifts a pupil by a small
 * share of it each frame.
 */
#include "characters/Pupil.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using engine::Vector2;
using engine::Vector3;

bool PointerFollower::PointerWorld(Vector2& world) const {
  engine::Camera* cam = view.Get();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return false;
  Vector2 screen = engine::Input::mousePosition();
  // Depth is measured from the camera: a feature at z 0 seen from z -10 gives 10.
  float depth = transform().position().z - cam->transform().position().z;
  Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, depth});
  world = {w.x, w.y};
  return true;
}

void Pupil::Update() {
  Vector2 pointer;
  if (!PointerWorld(pointer)) return;
  transform().SetLocalPosition({pointer.x * AMOUNT, pointer.y * AMOUNT, transform().localPosition().z});
}
