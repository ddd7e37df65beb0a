#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

// The UI asks a component's type every frame (the walk, interaction checks, layout); it works
// the answer out once per component, kept on the component.
enum UIKind : std::uint32_t {
  KIND_KNOWN = 1u << 31,
  KIND_CANVAS = 1,
  KIND_GROUP = 2,
  KIND_MASK = 4,
  KIND_GRAPHIC = 8,
  KIND_FITTER = 16,
  KIND_BEHAVIOUR = 32,
  KIND_RECT = 64,
  KIND_SCALER = 128,
};

std::uint32_t UIKindsOf(Component* c);

// The first live component of that kind on the object, as GameObject::GetComponent<T> finds it;
// T must be the class of the kind.
template <typename T>
T* FirstOfKind(const GameObject& go, std::uint32_t kind) {
  for (auto& c : go.components())
    if ((UIKindsOf(c.get()) & kind) && !c->isDestroyPending()) return static_cast<T*>(c.get());
  return nullptr;
}

}  // namespace engine::ui
