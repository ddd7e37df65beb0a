#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A scene object: name, active flag, tag, layer, transform and components.
// Objects are owned by the engine and destroyed at the end of the frame in which Destroy was called.
class GameObject : public Object {
 public:
  // Created under parent, or as a root of the active scene. Objects built inactive get Awake
  // when first activated, so a template can be assembled whole before anything wakes.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr, bool active = true);
  static GameObject* Create(std::string name, Scene& scene, bool active = true);
  ~GameObject() override;

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  Scene* scene() const;

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool value);

  const std::string& tag() const { return _tag; }
  void SetTag(std::string t) { _tag = std::move(t); }
  bool CompareTag(const std::string& t) const { return _tag == t; }
  int layer() const { return _layer; }
  void SetLayer(int layer);

  bool isDestroyPending() const { return _destroyPending; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponentInternal(std::move(c), HooksOf<T>());
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const GameObject& g) {
      if (!found) found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // The same into `out` (emptied first), so a caller can keep its buffer.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    VisitSubtree(includeInactive, [&](const GameObject& g) {
      for (auto& c : g._components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) out.push_back(t);
      return true;
    });
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  // First active object with that name in any loaded scene.
  static GameObject* Find(const std::string& name);

 private:
  friend class Transform;
  friend class World;
  friend class Scene;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  explicit GameObject(std::string name, bool active);

  void AddComponentInternal(std::unique_ptr<Component> c, unsigned hooks);
  void Reparent(GameObject* newParent, bool worldPositionStays);
  std::vector<Transform*>& SiblingRoots();
  void RefreshActiveInHierarchy();
  void MarkDestroyPending();
  // Depth first, self included; the visitor returns false to stop. Inactive branches are skipped
  // unless includeInactive.
  template <typename F>
  bool VisitSubtree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !_activeInHierarchy) return true;
    if (!visit(*this)) return false;
    for (Transform* c : _transform.children())
      if (!c->gameObject().VisitSubtree(includeInactive, visit)) return false;
    return true;
  }

  Transform _transform;
  Scene* _scene = nullptr;  // only meaningful on roots
  std::vector<std::unique_ptr<Component>> _components;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _destroyPending = false;
};

// Deferred to the end of the frame: OnDisable, then OnDestroy, children first.
void Destroy(GameObject* object);
void Destroy(Component* component);

template <typename T>
T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <typename T>
T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
