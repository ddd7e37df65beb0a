#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// Which per-frame hooks a component type overrides, found at compile time so the frame loop
// only visits components that have something to do.
enum ComponentHooks : unsigned { HOOK_UPDATE = 1, HOOK_FIXED_UPDATE = 2, HOOK_LATE_UPDATE = 4 };
class Collider2D;
struct Collision2D;

// Anything attached to a scene object. Every component can be enabled and gets the life-cycle calls;
// the engine calls them on components that are enabled on objects active in the hierarchy.
// Override Update, FixedUpdate and LateUpdate as public members: AddComponent looks them up.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool value);
  // Enabled, on an object active in the hierarchy, and past OnEnable.
  bool isActiveAndEnabled() const { return _live; }
  bool hasStarted() const { return _started; }
  // Destroyed this frame (it or its object): it no longer acts, and goes at the end of the frame.
  bool isDestroyPending() const;
  // Rises with every component made; orders the live registries as the component list is ordered.
  std::uint64_t creationOrder() const { return _creationOrder; }
  // Type flags the UI walk works out once per component and keeps here (0 until it asks).
  std::uint32_t uiKinds() const { return _uiKinds; }
  void SetUiKinds(std::uint32_t kinds) const { _uiKinds = kinds; }

  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInParent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

 protected:
  // Behaviours stop their sequences here; other components may release resources.
  virtual void OnDeactivated() {}
  // Called right after isActiveAndEnabled() changes, before OnEnable and after OnDisable's flag
  // falls; types kept in a live registry update it here.
  virtual void OnLiveChanged() {}

 private:
  friend class GameObject;
  friend class World;
  friend void Destroy(Component*);
  void Attach(GameObject* owner, unsigned hooks);
  void Activate();    // object became active in the hierarchy (or component enabled)
  void Deactivate();  // the reverse
  void RunStart();

  GameObject* _gameObject = nullptr;
  std::uint64_t _creationOrder = 0;
  unsigned _hooks = 0;
  mutable std::uint32_t _uiKinds = 0;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _live = false;
  bool _destroyPending = false;
};

// An inherited hook has the base's member-pointer type; any class between T and Component that
// declares the hook changes it.
template <typename T>
constexpr unsigned HooksOf() {
  unsigned h = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= HOOK_UPDATE;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= HOOK_FIXED_UPDATE;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= HOOK_LATE_UPDATE;
  return h;
}

}  // namespace engine
