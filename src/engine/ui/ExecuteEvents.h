#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

// Delivers UI events to the handler components of objects.
class ExecuteEvents {
 public:
  // Calls fn on every live component of target that implements Handler; false when none does.
  //   ExecuteEvents::Execute(go, data, &IPointerClickHandler::OnPointerClick);
  template <typename Handler, typename Data, typename Arg>
  static bool Execute(GameObject* target, Data& data, void (Handler::*fn)(Arg&)) {
    if (!target) return false;
    std::vector<Handler*> handlers;
    for (auto& c : target->components())
      if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->isActiveAndEnabled() && !c->isDestroyPending())
        handlers.push_back(h);
    for (Handler* h : handlers) (h->*fn)(data);
    return !handlers.empty();
  }

  template <typename Handler>
  static bool CanHandle(const GameObject& go) {
    for (auto& c : go.components())
      if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled() && !c->isDestroyPending()) return true;
    return false;
  }

  // The nearest object from root upwards with a live Handler, or null.
  template <typename Handler>
  static GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? &root->transform() : nullptr; t; t = t->parent())
      if (CanHandle<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
  }

  // Execute on the nearest handler from root upwards; returns the object that handled it.
  template <typename Handler, typename Data, typename Arg>
  static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*fn)(Arg&)) {
    GameObject* target = GetEventHandler<Handler>(root);
    if (target) Execute(target, data, fn);
    return target;
  }
};

}  // namespace engine::ui
