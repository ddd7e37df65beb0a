/*
 * Computes world position, rotation and scale by walking from a transform up through its parents,
 * with nothing cached, and turns world-space setters into local values. The local setters end in
 * Touch, which stamps the transform with a number from a global counter and, if watchers sit at or
 * below it, lists it in g_watchedChanges for the next TakeWatchedChanges. AddWatch and RemoveWatch
 * keep the watch counts right all the way up the chain.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

Transform::Affine Transform::LocalMatrix() const {
  float r = _localRotation * DEG2RAD, c = std::cos(r), s = std::sin(r);
  // Scale applies first, then rotation, then the offset; a point maps to (a*x + c*y + tx, b*x +
  // d*y + ty). At 90 degrees and scale (2, 1), a = 0, b = 2, c = -1 and d = 0, so (1, 0) lands at
  // (0, 2) plus the offset.
  return {c * _localScale.x, s * _localScale.x, -s * _localScale.y, c * _localScale.y, _localPosition.x,
          _localPosition.y};
}

Transform::Affine Transform::WorldMatrix() const {
  Affine m = LocalMatrix();
  for (const Transform* p = _parent; p; p = p->_parent) {
    Affine q = p->LocalMatrix();
    m = {q.a * m.a + q.c * m.b, q.b * m.a + q.d * m.b, q.a * m.c + q.c * m.d, q.b * m.c + q.d * m.d,
         q.a * m.tx + q.c * m.ty + q.tx, q.b * m.tx + q.d * m.ty + q.ty};
  }
  return m;
}

Vector3 Transform::position() const {
  Affine m = WorldMatrix();
  float z = _localPosition.z;
  // Depth only adds up: the parents' scale and rotation do not affect z.
  for (const Transform* p = _parent; p; p = p->_parent) z += p->_localPosition.z;
  return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vector3 p) {
  if (!_parent) {
    SetLocalPosition(p);
    return;
  }
  Vector3 local = _parent->InverseTransformPoint(p);
  SetLocalPosition(local);
}

float Transform::rotation() const {
  float r = _localRotation;
  for (const Transform* p = _parent; p; p = p->_parent) r += p->_localRotation;
  return r;
}

void Transform::SetRotation(float degrees) {
  SetLocalRotation(degrees - (_parent ? _parent->rotation() : 0.0f));
}

Vector3 Transform::lossyScale() const {
  Vector3 s = _localScale;
  for (const Transform* p = _parent; p; p = p->_parent) s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
  return s;
}

Vector2 Transform::up() const { return Vector2::Rotate({0, 1}, rotation()); }
Vector2 Transform::right() const { return Vector2::Rotate({1, 0}, rotation()); }

// atan2 measures from the right axis, and up lies 90 degrees ahead of it: (-1, 0) gives 180 - 90 =
// 90.
float Transform::AngleOfUp(Vector2 dir) { return std::atan2(dir.y, dir.x) * RAD2DEG - 90.0f; }
float Transform::AngleOfRight(Vector2 dir) { return std::atan2(dir.y, dir.x) * RAD2DEG; }

Vector3 Transform::TransformPoint(Vector3 p) const {
  Affine m = WorldMatrix();
  return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty, position().z + p.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 w) const {
  Affine m = WorldMatrix();
  float det = m.a * m.d - m.b * m.c;
  // A zero x or y scale in the chain flattens the plane and leaves no inverse. SetPosition under
  // such a parent therefore puts the child at the parent's origin, z included.
  if (std::fabs(det) < 1e-12f) return {0, 0, 0};
  float x = w.x - m.tx, y = w.y - m.ty;
  return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det, w.z - position().z};
}

Vector2 Transform::TransformDirection(Vector2 v) const { return Vector2::Rotate(v, rotation()); }
Vector2 Transform::InverseTransformDirection(Vector2 v) const { return Vector2::Rotate(v, -rotation()); }

Vector2 Transform::TransformVector(Vector2 v) const {
  Affine m = WorldMatrix();
  return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y};
}

Vector2 Transform::InverseTransformVector(Vector2 v) const {
  Affine m = WorldMatrix();
  float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) return {0, 0};
  return {(m.d * v.x - m.c * v.y) / det, (-m.b * v.x + m.a * v.y) / det};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  _gameObject->Reparent(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

int Transform::GetSiblingIndex() const {
  const auto& list = _parent ? _parent->_children : _gameObject->SiblingRoots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = _parent ? _parent->_children : _gameObject->SiblingRoots();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The size no longer counts this transform: with four siblings in all, SetAsLastSibling's huge
  // index becomes 3, the end of the remaining three.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == other) return true;
  return false;
}

Transform* Transform::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : _children) {
    if (c->gameObject().name() != head) continue;
    if (slash == std::string::npos) return c;
    // Siblings may share a name, so if this one lacks the rest of the path the search goes on to
    // the next.
    if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

namespace {
unsigned long long g_transformChanges = 0;
std::vector<Transform*> g_watchedChanges;
}  // namespace

Transform::~Transform() {
  // Nulled rather than erased, because the other listed transforms hold their places in this
  // vector.
  if (_changeSlot) g_watchedChanges[_changeSlot - 1] = nullptr;
}

// A global counter, so the newest change anywhere up the chain always shows as a new maximum.
void Transform::Touch() {
  _localVersion = ++g_transformChanges;
  if (_watchedBelow > 0) NoteWatchedChange();
}

void Transform::NoteWatchedChange() {
  if (_changeSlot || _watchedBelow <= 0) return;
  g_watchedChanges.push_back(this);
  _changeSlot = g_watchedChanges.size();
}

void Transform::TakeWatchedChanges(std::vector<Transform*>& out) {
  out.clear();
  // Once taken, an entry is no longer nulled when its transform dies, so out must be used before
  // that can happen. The swap also hands out's old buffer to the next record.
  out.swap(g_watchedChanges);
  for (Transform* t : out)
    if (t) t->_changeSlot = 0;
}

void Transform::ForgetWatchedChanges() {
  for (Transform* t : g_watchedChanges)
    if (t) t->_changeSlot = 0;
  g_watchedChanges.clear();
}

void Transform::AddToChain(int delta) {
  for (Transform* p = _parent; p; p = p->_parent) p->_watchedBelow += delta;
}

void Transform::AddWatch(TransformWatch& watch) {
  watch.on = this;
  watch.next = _watches;
  _watches = &watch;
  ++_watchedBelow;
  AddToChain(1);
}

void Transform::RemoveWatch(TransformWatch& watch, bool chainAlive) {
  // link points at the pointer to the current watch, so the head is unlinked like any other. A
  // watch not in the list changes no counts.
  for (TransformWatch** link = &_watches; *link; link = &(*link)->next) {
    if (*link != &watch) continue;
    *link = watch.next;
    watch.next = nullptr;
    watch.on = nullptr;
    --_watchedBelow;
    if (chainAlive) AddToChain(-1);
    return;
  }
}

unsigned long long Transform::changeCount() { return g_transformChanges; }

unsigned long long Transform::version() const {
  unsigned long long v = _localVersion;
  // A parent's change is not pushed down to its children; the maximum finds it here. With 5 on
  // this transform and 9 on its parent the version is 9.
  for (const Transform* p = _parent; p; p = p->_parent) v = std::max(v, p->_localVersion);
  return v;
}

}  // namespace engine
