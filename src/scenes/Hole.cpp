/*
 * Animates the iris by scaling the opening and rebuilding the cover's panels around it. ZoomOut
 * and ZoomIn each stop whatever is pending, move to the position the scene hooks give, show both
 * objects and wait for a scale tween. A finished close leaves the iris on screen and starts a
 * delayed hide, while a finished opening hides it at once. LateUpdate refits the panels while the
 * opening is active, so they follow both the tween and the camera.
 */
#include "scenes/Hole.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "platform/Audio.h"
#include "scenes/SceneHooks.h"

using namespace engine;

namespace {
constexpr float VIEW_MARGIN = 1;      // world units the cover reaches past the view
constexpr float OVERLAP = 0.02f;      // of the opening's size, so no seam shows between the parts
constexpr float NO_CAMERA_EXTENT = 1000;
}  // namespace

void Hole::Awake() {
  if (GameObject* o = opening.Get()) o->transform().SetLocalScale(zoomInScale);
}

bool Hole::isShown() const {
  GameObject* o = opening.Get();
  return o && o->activeSelf();
}

void Hole::Show(bool show) {
  if (GameObject* o = opening.Get()) o->SetActive(show);
  if (GameObject* c = cover.Get()) c->SetActive(show);
  if (show) FitCover();
}

void Hole::MoveTo(const std::optional<Vector2>& position) {
  // Without a position the iris stays where it was.
  if (!position) return;
  Vector3 p = transform().position();
  transform().SetPosition({position->x, position->y, p.z});
}

void Hole::SetZoom(bool setIn) {
  _hideLater.Stop();
  _zoom.Kill();
  if (GameObject* o = opening.Get()) o->transform().SetLocalScale(setIn ? zoomInScale : zoomOutScale);
  Show(!setIn);
}

Sequence Hole::ZoomOut() {
  _hideLater.Stop();
  _zoom.Kill();
  MoveTo(SceneHooks::goalPosition ? SceneHooks::goalPosition() : std::nullopt);
  Show(true);
  Audio::Event("lvl_complete_fade");
  if (GameObject* o = opening.Get()) {
    o->transform().SetLocalScale(zoomInScale);
    _zoom = Tween::Scale(o->transform(), zoomOutScale, zoomOutTime).SetEase(zoomOutCurve).SetUpdate(true);
    TweenWait done = _zoom.WaitForCompletion();
    co_await done;
  }
  // Runs as its own sequence, so whoever waits for ZoomOut goes on when the iris has closed and
  // not after the extra delay. The kept handle lets a later zoom cancel it.
  _hideLater = StartSequence(HideAfterSomeTimeCr());
}

Sequence Hole::HideAfterSomeTimeCr() {
  co_await WaitUnscaledSeconds{HIDE_AFTER_CLOSED};
  Show(false);
}

Sequence Hole::ZoomIn() {
  // A hide still pending from the last close would switch the iris off in the middle of this
  // opening.
  _hideLater.Stop();
  _zoom.Kill();
  MoveTo(SceneHooks::startPosition ? SceneHooks::startPosition() : std::nullopt);
  Show(true);
  if (GameObject* o = opening.Get()) {
    o->transform().SetLocalScale(zoomOutScale);
    _zoom = Tween::Scale(o->transform(), zoomInScale, zoomInTime).SetEase(zoomInCurve).SetUpdate(true);
    TweenWait done = _zoom.WaitForCompletion();
    co_await done;
  }
  Show(false);
}

void Hole::LateUpdate() {
  if (isShown()) FitCover();
}

void Hole::FitCover() {
  GameObject* o = opening.Get();
  GameObject* c = cover.Get();
  if (!o || !c) return;
  Vector2 centre = o->transform().position();
  // The picture is one unit square, so its world scale is its size. The clamp keeps a curve that
  // dips below zero from turning the panels inside out.
  float half = std::max(0.0f, o->transform().lossyScale().x) * 0.5f;
  // With half at 10, inner is 9.8, so each panel reaches 0.2 under the picture's edge.
  float inner = std::max(0.0f, half - OVERLAP * half);
  Vector2 lo{centre.x - NO_CAMERA_EXTENT, centre.y - NO_CAMERA_EXTENT};
  Vector2 hi{centre.x + NO_CAMERA_EXTENT, centre.y + NO_CAMERA_EXTENT};
  if (Camera* cam = Camera::main()) {
    Vector2 camPos = cam->transform().position();
    Vector2 halfView = cam->viewSize() * 0.5f + Vector2{VIEW_MARGIN, VIEW_MARGIN};
    // The bounds also take in the opening, which may be larger than the view. With half at 40 and
    // the view reaching 6 from the same centre, lo.x is 40 left of it and the left panel is a 0.8
    // wide strip instead of having a negative width.
    lo = {std::min(camPos.x - halfView.x, centre.x - half), std::min(camPos.y - halfView.y, centre.y - half)};
    hi = {std::max(camPos.x + halfView.x, centre.x + half), std::max(camPos.y + halfView.y, centre.y + half)};
  }
  // Left and right run the full height; bottom and top fill the column above and below the opening.
  struct Part {
    float x0, y0, x1, y1;
  };
  const Part parts[4] = {
      {lo.x, lo.y, centre.x - inner, hi.y},
      {centre.x + inner, lo.y, hi.x, hi.y},
      {centre.x - half, lo.y, centre.x + half, centre.y - inner},
      {centre.x - half, centre.y + inner, centre.x + half, hi.y},
  };
  Transform& root = c->transform();
  float z = o->transform().position().z;
  for (int i = 0; i < 4 && i < root.childCount(); ++i) {
    Transform* piece = root.GetChild(i);
    const Part& p = parts[i];
    float w = p.x1 - p.x0, h = p.y1 - p.y0;
    // At scale 0 the left and right panels meet at the centre and cover everything; the middle
    // column has no width, so its two panels are switched off.
    bool visible = w > 0 && h > 0;
    if (piece->gameObject().activeSelf() != visible) piece->gameObject().SetActive(visible);
    if (!visible) continue;
    piece->SetPosition({(p.x0 + p.x1) * 0.5f, (p.y0 + p.y1) * 0.5f, z});
    // The size serves as local scale, which needs panels one unit square under a cover that is not
    // scaled itself.
    piece->SetLocalScale({w, h, 1});
  }
}
