/*
 * Builds the object tree and keeps each object's active state in step with its ancestors.
 * Creating, switching and reparenting all end in RefreshActiveInHierarchy, which passes a change
 * on to the components and then to the children. An object without a parent sits in its scene's
 * root list, while a child finds its scene through its root. Destroy only queues the object or
 * component with the World.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name, bool active) : _transform(this), _activeSelf(active) {
  _name = std::move(name);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent, bool active) {
  World& w = World::Get();
  auto* o = w.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), active)));
  if (parent) {
    o->_transform._parent = parent;
    parent->_children.push_back(&o->_transform);
  } else {
    Scene* s = SceneManager::GetActiveScene();
    if (!s) s = SceneManager::CreateScene("Untitled");
    o->_scene = s;
    s->_roots.push_back(&o->_transform);
  }
  // Linked to its parent or scene first, because the refresh reads the parent's state.
  o->RefreshActiveInHierarchy();
  return o;
}

GameObject* GameObject::Create(std::string name, Scene& scene, bool active) {
  auto* o = World::Get().Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), active)));
  o->_scene = &scene;
  scene._roots.push_back(&o->_transform);
  o->RefreshActiveInHierarchy();
  return o;
}

Scene* GameObject::scene() const {
  const Transform* t = &_transform;
  while (t->parent()) t = t->parent();
  return t->gameObject()._scene;
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  _activeSelf = value;
  RefreshActiveInHierarchy();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    LogError("Layer must be between 0 and 31", this);
    return;
  }
  if (layer == _layer) return;
  _layer = layer;
  // Colliders on this object refilter at the next physics sync.
  if (_transform.watches()) _transform.NoteWatchedChange();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* p = _transform.parent();
  bool now = _activeSelf && !_destroyPending && (!p || p->gameObject()._activeInHierarchy);
  // Descendants depend on this flag, so when it has not changed the whole branch can be left
  // alone.
  if (now == _activeInHierarchy) return;
  // Stored before any hook runs: components and children read it to decide whether they may become
  // active.
  _activeInHierarchy = now;
  // Indexes, not iterators: handlers may add components or children while we walk.
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (now) {
      c->Activate();
    } else {
      c->Deactivate();
      c->OnDeactivated();
    }
  }
  for (size_t i = 0; i < _transform._children.size(); ++i) _transform._children[i]->gameObject().RefreshActiveInHierarchy();
}

void GameObject::AddComponentInternal(std::unique_ptr<Component> c, unsigned hooks) {
  Component* raw = c.get();
  raw->Attach(this, hooks);
  // Owned and registered before activation, so Awake can already find the component through its
  // object. On an active object, Awake and OnEnable run before AddComponent returns.
  _components.push_back(std::move(c));
  World::Get().Register(raw);
  raw->Activate();
}

std::vector<Transform*>& GameObject::SiblingRoots() {
  // Returned by reference, so the fallback for an object without a scene has to outlive the call.
  static std::vector<Transform*> none;
  Scene* s = scene();
  return s ? s->_roots : none;
}

void GameObject::Reparent(GameObject* newParent, bool worldPositionStays) {
  Transform* np = newParent ? &newParent->_transform : nullptr;
  if (np == _transform._parent) return;
  // Linking an object below itself would make a cycle, and walks up the parents such as scene()
  // would not end.
  if (np && np->IsChildOf(&_transform)) {
    LogError("Cannot make an object a child of itself or of its own children", this);
    return;
  }
  // The world pose and scene are read before relinking, as both depend on the old parent chain.
  Vector3 wp = _transform.position();
  float wr = _transform.rotation();
  Vector3 ws = _transform.lossyScale();
  Scene* oldScene = scene();

  auto& from = _transform._parent ? _transform._parent->_children : oldScene->_roots;
  // Searched from the end: a pooled block leaves the section it last stood in, and the pool hands
  // out the block returned last, which is that section's last child.
  if (auto at = std::find(from.rbegin(), from.rend(), &_transform); at != from.rend())
    from.erase(std::next(at).base());
  int watched = _transform._watchedBelow;
  // Taken off while _parent is still the old one and added back once the new one is set, so each
  // call works on the chain it concerns.
  if (watched) _transform.AddToChain(-watched);
  if (np) {
    np->_children.push_back(&_transform);
    _transform._parent = np;
    _scene = nullptr;
  } else {
    _transform._parent = nullptr;
    // A detached object becomes a root of the scene it was already in, not of the active scene.
    _scene = oldScene;
    oldScene->_roots.push_back(&_transform);
  }
  if (watched) _transform.AddToChain(watched);
  if (worldPositionStays) {
    _transform.SetPosition(wp);
    _transform.SetRotation(wr);
    Vector3 ps = np ? np->lossyScale() : Vector3{1, 1, 1};
    // Local scale is world scale over the parent's: 2 under a parent of 4 gives 0.5. A zero parent
    // axis keeps the world value instead of dividing.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    _transform.SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  _transform.Touch();
  RefreshActiveInHierarchy();
}

void GameObject::MarkDestroyPending() {
  _destroyPending = true;
  for (Transform* c : _transform._children) c->gameObject().MarkDestroyPending();
}

GameObject* GameObject::Find(const std::string& name) {
  for (Scene* s : SceneManager::loadedScenes()) {
    for (GameObject* root : s->GetRootGameObjects()) {
      GameObject* found = nullptr;
      root->VisitSubtree(false, [&](const GameObject& g) {
        if (g.name() == name) found = const_cast<GameObject*>(&g);
        // Returning false ends the walk at the first match, so a parent is found before its
        // children.
        return found == nullptr;
      });
      if (found) return found;
    }
  }
  return nullptr;
}

void Destroy(GameObject* object) {
  if (!object || object->_destroyPending) return;
  World::Get().QueueDestroy(object);
}

void Destroy(Component* component) {
  // A component on an object already due for destruction goes with that object and needs no entry
  // of its own.
  if (!component || component->_destroyPending || component->gameObject().isDestroyPending()) return;
  World::Get().QueueDestroy(component);
}

}  // namespace engine
