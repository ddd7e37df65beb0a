#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// A link in a transform's list of watchers (physics' colliders), owned by the watcher.
struct TransformWatch {
  void* owner = nullptr;
  Transform* on = nullptr;
  TransformWatch* next = nullptr;
};

// Position, rotation about the screen normal (degrees, counter-clockwise), scale and the hierarchy.
// World values are computed through the parents on demand.
class Transform {
 public:
  explicit Transform(GameObject* owner) : _gameObject(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *_gameObject; }

  Vector3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p) { _localPosition = p; Touch(); }
  float localRotation() const { return _localRotation; }
  void SetLocalRotation(float degrees) { _localRotation = degrees; Touch(); }
  Vector3 localScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) { _localScale = s; Touch(); }
  void SetLocalScale(float uniform) { SetLocalScale({uniform, uniform, uniform}); }

  Vector3 position() const;
  void SetPosition(Vector3 p);
  float rotation() const;
  void SetRotation(float degrees);
  Vector3 lossyScale() const;
  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void Rotate(float degrees) { SetLocalRotation(_localRotation + degrees); }

  Vector2 up() const;
  Vector2 right() const;
  void SetUp(Vector2 dir) { SetRotation(AngleOfUp(dir)); }
  void SetRight(Vector2 dir) { SetRotation(AngleOfRight(dir)); }
  // Rotation (degrees) that points the local up or right axis along dir.
  static float AngleOfUp(Vector2 dir);
  static float AngleOfRight(Vector2 dir);

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector2 TransformDirection(Vector2 local) const;  // rotation only
  Vector2 InverseTransformDirection(Vector2 world) const;
  Vector2 TransformVector(Vector2 local) const;     // rotation and scale
  Vector2 InverseTransformVector(Vector2 world) const;

  Transform* parent() const { return _parent; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const { return _children.at(index); }
  const std::vector<Transform*>& children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const Transform* other) const;
  // Direct or nested child by name; "a/b" walks a path.
  Transform* Find(const std::string& path) const;

  // Bumped on any change of this transform or its parents; physics uses it to notice moves.
  unsigned long long version() const;
  // Total number of transform changes so far; unchanged means nothing anywhere has moved.
  static unsigned long long changeCount();

  // Physics links each collider it holds to its transform, and every transform counts the watches
  // at and below it: a change to a transform with any lists that transform once, so a sync looks
  // at what moved instead of at every collider. With chainAlive false the transforms above may be
  // gone already (the world tearing down) and keep their counts.
  void AddWatch(TransformWatch& watch);
  void RemoveWatch(TransformWatch& watch, bool chainAlive = true);
  const TransformWatch* watches() const { return _watches; }
  int watchedBelow() const { return _watchedBelow; }
  // Lists the transform as changed without changing it, for what its version does not show (its
  // object's layer).
  void NoteWatchedChange();
  // The transforms with watches at or below them that changed since the last take, each once, in
  // the order of their first change (null where one died meanwhile); the record starts over.
  static void TakeWatchedChanges(std::vector<Transform*>& out);
  static void ForgetWatchedChanges();

 private:
  friend class GameObject;
  friend class World;
  void Touch();
  // Adds delta to the watch counts of every transform above this one.
  void AddToChain(int delta);

  // 2x3 affine matrix of the local-to-world mapping in the xy plane.
  struct Affine { float a, b, c, d, tx, ty; };
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;

  GameObject* _gameObject;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition{};
  float _localRotation = 0;
  Vector3 _localScale{1, 1, 1};
  unsigned long long _localVersion = 0;
  TransformWatch* _watches = nullptr;
  int _watchedBelow = 0;
  size_t _changeSlot = 0;  // 1 + place in the list of changed transforms; 0 while not listed
};

}  // namespace engine
