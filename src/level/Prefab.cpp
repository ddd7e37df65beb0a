#include "level/Prefab.h"

#include "engine/core/GameObject.h"
#include "level/SimplePool.h"

Prefab::Prefab(std::string name, Builder build, float rotation) : _name(std::move(name)), _rotation(rotation) {
  if (build) _builders.push_back(std::move(build));
}

// A pool keyed by a dead template could hand out its clones to a new template at the same address.
Prefab::~Prefab() { SimplePool::Forget(this); }

void Prefab::AddPart(Builder part) {
  if (part) _builders.push_back(std::move(part));
}

engine::GameObject* Prefab::Instantiate(engine::Transform* parent) const {
  engine::GameObject* root = engine::GameObject::Create(_name, parent, false);
  root->transform().SetLocalRotation(_rotation);
  for (const Builder& build : _builders) build(*root);
  return root;
}
