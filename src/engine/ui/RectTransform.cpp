/*
 * Places a UI rectangle inside its parent's by turning anchors, pivot, anchored position and size
 * delta into the local x and y of the object's Transform. Sizes are computed on demand up the
 * parent chain, while positions are written down the tree: a setter that changes the shape first
 * captures the current anchored position, then rewrites this Transform and those of the rectangles
 * below. The last written x and y are remembered, so a later difference shows that the Transform
 * was moved directly, and that move becomes the new anchored position. The corner and hit-test
 * methods build on the same rectangle and go through the canvas for screen pixels.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Affine2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIKinds.h"

namespace engine::ui {

namespace {
float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Value(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent, bool active) {
  GameObject* go = GameObject::Create(std::move(name), parent, active);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchoredPosition({0, 0});  // centred on its anchors, whatever the parent's pivot
  return rt;
}

RectTransform* RectTransform::Create(std::string name, RectTransform* parent, bool active) {
  return Create(std::move(name), parent ? &parent->transform() : nullptr, active);
}

void RectTransform::Awake() { Sync(); }

// Asks the direct parent's object alone. Under a plain Transform the result is null, so the parent
// size counts as zero and the anchor reference as the origin.
RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? FirstOfKind<RectTransform>(p->gameObject(), KIND_RECT) : nullptr;
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

Vector2 RectTransform::parentSize() const {
  RectTransform* p = parentRect();
  return p ? p->size() : Vector2{0, 0};
}

Vector2 RectTransform::size() const {
  Vector2 ps = parentSize();
  return {ps.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x, ps.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

// The point, in the parent's local units, that the anchored position is measured from: the pivot's
// fraction of the way between the two anchors. With a parent 200 wide and pivot 0.5, its rectangle
// starts at -100; anchors 0.25 and 0.75 lie at -50 and 50, so a pivot of 0 gives -50 and a pivot
// of 1 gives 50.
Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return {0, 0};
  Rect pr = p->rect();
  Vector2 lo{pr.x + _anchorMin.x * pr.width, pr.y + _anchorMin.y * pr.height};
  Vector2 hi{pr.x + _anchorMax.x * pr.width, pr.y + _anchorMax.y * pr.height};
  return {lo.x + (hi.x - lo.x) * _pivot.x, lo.y + (hi.y - lo.y) * _pivot.y};
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 lp = transform().localPosition();
  // Exact float comparison works here because _drivenLocal holds the very values that were
  // written. A match means the stored position still holds, even if the parent has since changed
  // size.
  if (_driven && lp.x == _drivenLocal.x && lp.y == _drivenLocal.y) return _anchoredPosition;
  return Vector2{lp.x, lp.y} - AnchorReference();  // moved on the Transform since we last wrote it
}

void RectTransform::Sync() {
  _anchoredPosition = anchoredPosition();
  ApplyPosition();
}

void RectTransform::ApplyPosition() {
  Vector2 want = AnchorReference() + _anchoredPosition;
  Vector3 lp = transform().localPosition();
  // Writes only on a difference and keeps z, which the layout does not own.
  if (lp.x != want.x || lp.y != want.y) transform().SetLocalPosition({want.x, want.y, lp.z});
  _drivenLocal = want;
  _driven = true;
}

// Goes down through direct children that have a RectTransform; a branch below a plain Transform is
// not entered. A child keeps its anchored position and gets a new local position, since its
// reference point depends on the rectangle that changed.
void RectTransform::SyncChildren() {
  for (Transform* c : transform().children()) {
    if (auto* rt = c->gameObject().GetComponent<RectTransform>()) {
      rt->Sync();
      rt->SyncChildren();
    }
  }
}

void RectTransform::ShapeChanged() {
  ApplyPosition();
  SyncChildren();
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, _anchorMax); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(_anchorMin, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == _anchorMin && max == _anchorMax) return;
  // Must come before the anchors change: a move made on the Transform has to be measured from the
  // old reference point. Read afterwards, it would mix the old place with the new anchors.
  // SetPivot and SetSizeDelta keep the same order.
  _anchoredPosition = anchoredPosition();
  _anchorMin = min;
  _anchorMax = max;
  ShapeChanged();
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == _pivot) return;
  _anchoredPosition = anchoredPosition();
  _pivot = v;
  ShapeChanged();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == _sizeDelta) return;
  _anchoredPosition = anchoredPosition();
  _sizeDelta = v;
  ShapeChanged();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  _anchoredPosition = v;
  ApplyPosition();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(_sizeDelta, _pivot); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(_sizeDelta, Vector2{1, 1} - _pivot); }

// Moves the lower-left corner and leaves the upper-right one in place. With position 10, delta 100
// and pivot 0.5 the offsets are -40 and 60; setting the minimum to -20 gives an offset of 20,
// delta 80 and position 20, and the maximum is still 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  Vector2 ap = anchoredPosition() + Mul(offset, Vector2{1, 1} - _pivot);
  SetSizeDelta(_sizeDelta - offset);
  SetAnchoredPosition(ap);
}

// The mirror case: growing towards the upper right shifts the pivot by its own fraction of the
// change, so the lower-left corner stays.
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  Vector2 ap = anchoredPosition() + Mul(offset, _pivot);
  SetSizeDelta(_sizeDelta + offset);
  SetAnchoredPosition(ap);
}

void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax) {
  SetAnchors({0, 0}, {1, 1});
  SetOffsetMin(insetMin);
  // Negated because offsetMax counts outwards: an inset of 10 is an offset of -10.
  SetOffsetMax(-insetMax);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int a = static_cast<int>(axis);
  Vector2 sd = _sizeDelta;
  // size() solved for the delta: 150 wanted in a parent 200 wide with anchors 0 and 0.5 gives 150
  // - 100 = 50.
  Along(sd, a) = size - Value(parentSize(), a) * (Value(_anchorMax, a) - Value(_anchorMin, a));
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  int a = (edge == RectEdge::top || edge == RectEdge::bottom) ? 1 : 0;
  bool end = edge == RectEdge::top || edge == RectEdge::right;
  float anchor = end ? 1.0f : 0.0f;
  Vector2 amin = _anchorMin, amax = _anchorMax, sd = _sizeDelta;
  Along(amin, a) = anchor;
  Along(amax, a) = anchor;
  Along(sd, a) = size;
  Vector2 ap = anchoredPosition();
  // Both anchors sit on the edge, so the position runs from that edge to the pivot. For the right
  // edge with inset 10, size 50 and pivot 0.5 it is -10 - 25 = -35, which puts the right side at
  // -10. The other axis keeps its values.
  Along(ap, a) = end ? -inset - size * (1 - Value(_pivot, a)) : inset + size * Value(_pivot, a);
  SetAnchors(amin, amax);
  SetSizeDelta(sd);
  SetAnchoredPosition(ap);
}

std::array<Vector2, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y + r.height},
          Vector2{r.x + r.width, r.y}};
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  Affine2D m = Affine2D::FromTransform(transform());
  for (auto& p : c) p = m.Apply(p);
  return c;
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
  auto c = GetWorldCorners();
  if (Canvas* cv = canvas())
    for (auto& p : c) cv->WorldToScreen(p, p);
  return c;
}

Rect RectTransform::screenRect() const {
  auto c = GetScreenCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // A rotated or mirrored element can have any corner outermost, so the four are compared.
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const {
  // Without a canvas the screen point is taken as a world point.
  Vector2 world = screenPoint;
  if (Canvas* cv = canvas())
    if (!cv->ScreenToWorld(screenPoint, world)) return false;
  Affine2D m = Affine2D::FromTransform(transform());
  // A scale of zero flattens the rectangle and has no inverse; local is then left as it was.
  if (m.determinant() == 0) return false;
  local = m.Inverse().Apply(world);
  return true;
}

// Tested in local units, so a turned element is hit on its real shape, not on its bounding box.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  Vector2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

}  // namespace engine::ui
