/*
 * Lists a scene's root objects in their stored order, as a new vector.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(_roots.size());
  for (Transform* t : _roots) out.push_back(&t->gameObject());
  return out;
}

}  // namespace engine
