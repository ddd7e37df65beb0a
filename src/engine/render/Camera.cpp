/*
 * Converts points between world, viewport, screen and target pixels, and tracks the live cameras.
 * WorldToViewportAt builds the matrix for one plane of constant world z, and the world conversions
 * all go through it or its inverse. Screen points differ from viewport points just by the target's
 * size in pixels. OnLiveChanged keeps a shared registry up to date, the destructor takes the
 * camera out, and main and allCameras read it.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LiveRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"

namespace engine {

float Camera::aspect() const {
  if (_aspect > 0) return _aspect;
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / h : 1.0f;
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Graphics::outputWidth(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Graphics::outputHeight(); }

float Camera::pixelsPerUnit() const { return orthographicSize > 0 ? pixelHeight() / (2 * orthographicSize) : 0.0f; }

float Camera::HalfHeightAt(float worldZ) const {
  if (orthographic) return orthographicSize;
  // A plane nearer than NEAR_PLANE, or behind the camera, is treated as lying at NEAR_PLANE, so
  // the distance stays positive. At 60 degrees and distance 10 the result is 10 · tan(30°), about
  // 5.77.
  float distance = std::max(worldZ - transform().position().z, NEAR_PLANE);
  return distance * std::tan(_fieldOfView * 0.5f * 3.14159265f / 180.0f);
}

Affine2D Camera::WorldToViewportAt(float worldZ) const {
  const Transform& t = transform();
  Vector2 pos = t.position();
  float half = HalfHeightAt(worldZ);
  // A size of zero or less would make the scales below infinite or flip them.
  float size = half > 0 ? half : 1e-6f;
  // Read right to left: move the camera to the origin, undo its rotation, scale the view to 1 by
  // 1, then shift its centre to 0.5. With size 5 and the camera at the origin, world y 5 becomes 5
  // / 10 + 0.5 = 1, the top edge.
  Affine2D view = Affine2D::Rotation(-t.rotation()) * Affine2D::Translation(-pos);
  return Affine2D::Translation({0.5f, 0.5f}) * Affine2D::Scale({1 / (2 * size * aspect()), 1 / (2 * size)}) * view;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector2 v = WorldToViewportAt(world.z).Apply(world);
  return {v.x, v.y, world.z - transform().position().z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  // viewport.z is relative to the camera and picks the plane to invert for; under perspective each
  // plane has its own scale.
  Vector2 w = WorldToViewportAt(transform().position().z + viewport.z).Inverse().Apply(viewport);
  return {w.x, w.y, transform().position().z + viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  return {w > 0 ? s.x / w : 0, h > 0 ? s.y / h : 0, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const { return {v.x * pixelWidth(), v.y * pixelHeight(), v.z}; }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Affine2D Camera::WorldToPixelMatrix() const { return WorldToPixelMatrixAt(0); }

Affine2D Camera::WorldToPixelMatrixAt(float worldZ) const {
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // The negative scale turns y over: viewport y 1 lands on pixel row 0 and y 0 on row h.
  return Affine2D{w, 0, 0, -h, 0, h} * WorldToViewportAt(worldZ);
}

bool Camera::WorldToPixel(Vector3 world, Vector2& pixel) const {
  // On false, pixel keeps its old value. Orthographic cameras have no near limit.
  if (!orthographic && world.z - transform().position().z < NEAR_PLANE) return false;
  pixel = WorldToPixelMatrixAt(world.z).Apply(Vector2{world.x, world.y});
  return true;
}

void Camera::Render() { Graphics::RenderCamera(*this); }

namespace {
// Never freed: cameras may outlive static destruction at exit.
LiveRegistry<Camera>& LiveCameras() {
  static auto* cameras = new LiveRegistry<Camera>;
  return *cameras;
}
}  // namespace

Camera::~Camera() { LiveCameras().Set(this, false); }

void Camera::OnLiveChanged() { LiveCameras().Set(this, isActiveAndEnabled()); }

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* cam : LiveCameras().items())
    if (!cam->isDestroyPending()) out.push_back(cam);
  return out;
}

Camera* Camera::main() {
  const auto& cams = LiveCameras().items();
  for (Camera* c : cams)
    if (!c->isDestroyPending() && c->gameObject().CompareTag("MainCamera")) return c;
  // Without a tagged camera the lowest depth wins; the strict comparison leaves a tie to the one
  // met first in the registry.
  Camera* best = nullptr;
  for (Camera* c : cams)
    if (!c->isDestroyPending() && !c->targetTexture && (!best || c->depth < best->depth)) best = c;
  return best;
}

}  // namespace engine
