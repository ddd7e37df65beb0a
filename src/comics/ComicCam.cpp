/*
 * Places a perspective camera so that a page fills a given part of the screen, and animates its
 * field of view for opening and closing. FitPage stores the page size and LateUpdate repeats the
 * fit when the area changes, until ZoomIn takes over the camera's position. The tweens ignore time
 * scale, and starting a zoom kills the earlier field of view tween.
 */
#include "comics/ComicCam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

float ComicCam::defaultFov() {
  // Taken the first time it is needed, which is before any zoom has changed it.
  if (!_hasDefault && cam) {
    _defaultFov = cam->fieldOfView();
    _hasDefault = true;
  }
  return _defaultFov;
}

Rect ComicCam::PageAreaOnScreen() const {
  if (ui::RectTransform* r = pageArea.Get()) {
    Rect area = r->screenRect();
    // An area without size would be no use for fitting, so the whole screen stands in.
    if (area.width > 0 && area.height > 0) return area;
  }
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void ComicCam::FitPage(Vector2 half) {
  _pageHalf = half;
  // Ends a dive, so LateUpdate fits the page again.
  _diving = false;
  Fit();
}

void ComicCam::Fit() {
  Camera* c = cam.Get();
  const float screenW = static_cast<float>(Screen::width()), screenH = static_cast<float>(Screen::height());
  if (!c || screenW <= 0 || screenH <= 0 || _pageHalf.x <= 0) return;
  Rect area = PageAreaOnScreen();
  _fittedArea = area;
  // The share of the view the area takes on each axis, and where its middle is.
  float shareX = std::clamp(area.width / screenW, 0.05f, 1.0f), shareY = std::clamp(area.height / screenH, 0.05f, 1.0f);
  float tanHalf = std::tan(defaultFov() * 0.5f * 3.14159265f / 180.0f);
  float aspect = std::max(c->aspect(), 0.01f);
  // The axis that needs more distance wins. At 60 degrees a half height of 5 needs 8.66, or 9.0
  // with the margin; if the area covers half the screen's height, that doubles to 18.0.
  float distance = std::max(_pageHalf.y / (tanHalf * shareY), _pageHalf.x / (tanHalf * aspect * shareX)) * FIT_MARGIN;
  float offsetX = (area.x + area.width / 2) / screenW - 0.5f, offsetY = (area.y + area.height / 2) / screenH - 0.5f;
  // The camera moves the other way, so that the page's middle lands on the area's.
  c->transform().SetPosition({-offsetX * 2 * distance * tanHalf * aspect, -offsetY * 2 * distance * tanHalf, -distance});
}

void ComicCam::LateUpdate() {
  if (_diving || _pageHalf.x <= 0) return;
  Rect area = PageAreaOnScreen();
  if (area.x != _fittedArea.x || area.y != _fittedArea.y || area.width != _fittedArea.width ||
      area.height != _fittedArea.height)
    Fit();
}

Tween ComicCam::ZoomOut() {
  Camera* c = cam.Get();
  if (!c) return {};
  // Read before the view is narrowed, or the narrow value could be taken as the default.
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
  // Stops LateUpdate from refitting, which would overwrite the position being tweened.
  _diving = true;
  c->SetFieldOfView(defaultFov());
  Transform& t = c->transform();
  // Sideways movement and depth have their own durations and easing, so each tween reads the
  // other's axis afresh and leaves it alone.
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
  // Shares its duration with the depth tween; by default both outlast the sideways move, 2 seconds
  // against 1.
  return _fov;
}

void ComicCam::OnDestroy() {
  // The position tweens hold a reference to the camera's transform, so they must not run on after
  // this component.
  _fov.Kill();
  _move.Kill();
  _z.Kill();
}
