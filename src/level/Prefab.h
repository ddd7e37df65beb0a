#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// A template of a scene object: a function that builds the object tree and sets its tuning values.
// Clones are built inactive and woken by whoever activates them, so Awake always sees the whole
// tree. Templates are compared by identity: the pool keeps one stack per Prefab object.
class Prefab {
 public:
  using Builder = std::function<void(engine::GameObject& root)>;

  Prefab(std::string name, Builder build, float rotation = 0);
  ~Prefab();
  Prefab(const Prefab&) = delete;
  Prefab& operator=(const Prefab&) = delete;

  const std::string& name() const { return _name; }
  // The template's own rotation (degrees), which spawned clones start with.
  float rotation() const { return _rotation; }

  // Adds a builder that runs after the template's own ones, for parts that later code puts on
  // every clone of this template. Clones made before keep their old shape.
  void AddPart(Builder part);

  // A new, inactive tree named after the template, under parent (or a root of the active scene).
  engine::GameObject* Instantiate(engine::Transform* parent = nullptr) const;

 private:
  std::string _name;
  std::vector<Builder> _builders;
  float _rotation;
};
