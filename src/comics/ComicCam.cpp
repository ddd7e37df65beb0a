#include "comics/ComicCam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

float ComicCam::defaultFov() {
  // Taken the first time it is needed, which is before any zoom has changed it.
  if (!_hasDefault && cam) {
    _defaultFov = cam->fieldOfView();
    _hasDefault = true;
  }
  return _defaultFov;
}

void ComicCam::FitPage(Vector2 half) {
  Camera* c = cam.Get();
  if (!c) return;
  float tanHalf = std::tan(defaultFov() * 0.5f * 3.14159265f / 180.0f);
  float aspect = std::max(c->aspect(), 0.01f);
  float distance = std::max(half.y / tanHalf, half.x / (tanHalf * aspect)) * FIT_MARGIN;
  Vector3 p = c->transform().position();
  c->transform().SetPosition({p.x, p.y, -distance});
}

Tween ComicCam::ZoomOut() {
  Camera* c = cam.Get();
  if (!c) return {};
  float fov = defaultFov();
  _fov.Kill();
  c->SetFieldOfView(endZoomSize);
  _fov = Tween::FieldOfView(*c, fov, zoomInTime).SetEase(zoomInAnimation).SetUpdate(true);
  return _fov;
}

Tween ComicCam::ZoomIn(Vector2 position) {
  Camera* c = cam.Get();
  if (!c) return {};
  _fov.Kill();
  _move.Kill();
  _z.Kill();
  c->SetFieldOfView(defaultFov());
  Transform& t = c->transform();
  _move = Tween::To([&t] { return Vector2(t.position()); },
                    [&t](Vector2 v) { t.SetPosition({v.x, v.y, t.position().z}); }, position, zoomInMoveTime)
              .SetUpdate(true)
              .SetTarget(&t);
  _z = Tween::To([&t] { return t.position().z; },
                 [&t](float z) {
                   Vector3 p = t.position();
                   t.SetPosition({p.x, p.y, z});
                 },
                 zoomInZPosition, zoomOutTime)
           .SetEase(zoomOutAnimation)
           .SetUpdate(true)
           .SetTarget(&t);
  _fov = Tween::FieldOfView(*c, endZoomSize, zoomOutTime).SetEase(zoomOutAnimation).SetUpdate(true);
  return _fov;
}

void ComicCam::OnDestroy() {
  _fov.Kill();
  _move.Kill();
  _z.Kill();
}
