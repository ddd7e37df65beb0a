/*
 * Keeps the list of enabled canvases, finds the root of nested ones, and fits screen-space roots
 * to the screen. Enabling registers a canvas and sizes it at once; disabling or destroying removes
 * it. Coordinate conversion and the event camera go by the root canvas's settings, not those of
 * the nested canvas asked.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIKinds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {
// Built on first use, so it does not depend on the order in which static objects are initialised.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

const std::vector<Canvas*>& Canvas::allCanvases() { return Registry(); }
void Canvas::ClearRegistry() { Registry().clear(); }

void Canvas::Awake() { RequireRectTransform(); }

void Canvas::OnEnable() {
  UISystem::EnsureHooked();
  auto& r = Registry();
  // The search keeps a canvas from being listed twice if it is enabled again while still
  // registered.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  UpdateCanvasRect();
}

// Nested and world-space canvases are left as they are, since their rectangles do not follow the
// screen.
void Canvas::UpdateCanvasRect() {
  if (renderMode == RenderMode::screenSpaceOverlay && isRootCanvas()) DriveRoot();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }
void Canvas::OnDestroy() { std::erase(Registry(), this); }

bool Canvas::isRootCanvas() const {
  Transform* p = transform().parent();
  return !p || !p->gameObject().GetComponentInParent<Canvas>();
}

// Walks to the top without stopping at the first canvas found, so with three nested canvases the
// outermost is returned.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (auto* c = p->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

const Canvas* Canvas::rootCanvas() const { return const_cast<Canvas*>(this)->rootCanvas(); }

int Canvas::effectiveSortingOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  return rootCanvas()->sortingOrder;
}

Camera* Canvas::EventCamera() const {
  const Canvas* root = rootCanvas();
  if (Camera* c = root->worldCamera.Get()) return c;
  return Camera::main();
}

bool Canvas::ScreenToWorld(Vector2 screen, Vector2& world) const {
  // Overlay roots are laid out in screen pixels, so the two spaces coincide and no camera is
  // needed.
  if (rootCanvas()->renderMode == RenderMode::screenSpaceOverlay) {
    world = screen;
    return true;
  }
  Camera* cam = EventCamera();
  if (!cam) return false;
  world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return true;
}

bool Canvas::WorldToScreen(Vector2 world, Vector2& screen) const {
  if (rootCanvas()->renderMode == RenderMode::screenSpaceOverlay) {
    screen = world;
    return true;
  }
  Camera* cam = EventCamera();
  if (!cam) return false;
  screen = cam->WorldToScreenPoint({world.x, world.y, 0});
  return true;
}

void Canvas::DriveRoot() {
  if (auto* scaler = FirstOfKind<CanvasScaler>(gameObject(), KIND_SCALER); scaler && scaler->isActiveAndEnabled()) {
    // The factor must be settled before the size below is derived from it. On a 2160 by 3840
    // screen with factor 2 the rectangle is 1080 by 1920 units, drawn at scale 2.
    scaleFactor = scaler->ComputeScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    referencePixelsPerUnit = scaler->referencePixelsPerUnit;
  }
  float s = scaleFactor > 0 ? scaleFactor : 1.0f;
  RectTransform& rt = RequireRectTransform();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta({Screen::width() / s, Screen::height() / s});
  Transform& t = transform();
  Vector3 p = t.position();
  // The centred pivot puts the rectangle's lower corner at the world origin, which is what makes
  // world units match pixels; z is kept.
  Vector3 want{Screen::width() * 0.5f, Screen::height() * 0.5f, p.z};
  if (p.x != want.x || p.y != want.y) t.SetPosition(want);
  if (t.rotation() != 0) t.SetRotation(0);
  // Parents above a root canvas are plain objects, usually unscaled; undo their scale if not.
  Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3{1, 1, 1};
  // With s = 2 under a parent scaled 0.5 the local scale is 4, so the world scale is still 2. A
  // zero parent scale cannot be undone, and s is used as it is.
  Vector3 ls{parentScale.x != 0 ? s / parentScale.x : s, parentScale.y != 0 ? s / parentScale.y : s, 1};
  if (t.localScale() != ls) t.SetLocalScale(ls);
  rt.Sync();
}

}  // namespace engine::ui
