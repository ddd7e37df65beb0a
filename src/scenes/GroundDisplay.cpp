/*
 * Sizes its object to the camera's view once at the start, then moves it onto the camera late in
 * every frame. Both steps look the camera up afresh, preferring the camera manager's, and do
 * nothing when there is none.
 */
#include "scenes/GroundDisplay.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "scenes/CameraManager.h"

namespace {
engine::Camera* GameCamera() {
  if (CameraManager::instance)
    if (engine::Camera* cam = CameraManager::instance->cam.Get()) return cam;
  return engine::Camera::main();
}
}  // namespace

void GroundDisplay::Start() {
  engine::Camera* cam = GameCamera();
  if (!cam) return;
  // orthographicSize is half the view's height: with size 5 and aspect 0.5 the scale becomes 5
  // wide by 10 high.
  transform().SetLocalScale(engine::Vector3(2 * cam->orthographicSize * cam->aspect(), 2 * cam->orthographicSize, 0));
}

void GroundDisplay::LateUpdate() {
  engine::Camera* cam = GameCamera();
  if (!cam) return;
  engine::Vector3 p = cam->transform().position();
  transform().SetPosition(engine::Vector3(p.x, p.y, 0));
}
