#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Prefab;

// Object pool keyed by template, for blocks, sections, decorations and effects. Each template has
// a stack of inactive instances; a clone made by the pool remembers its pool and is named after the
// template with a running number ("Regular (3)"). Pools are forgotten on Engine::onReset.
class SimplePool {
 public:
  static inline bool DEBUG = false;

  // An active instance at that world position and rotation: the instance returned last, skipping
  // any destroyed meanwhile, else a new clone (at the root of the active scene). The parent of a
  // reused instance is left as it is.
  static engine::GameObject* Spawn(const Prefab& prefab, engine::Vector3 position, float rotation,
                                   bool isPreloading = false);
  // Deactivates the object and puts it back on its pool's stack. An object that came from no pool
  // is destroyed instead, with a log line.
  static void Despawn(engine::GameObject* object);
  // Makes count instances, puts them under parent, and returns them all to the pool.
  static void Preload(const Prefab& prefab, engine::Transform* parent, int count);

  // Clones made for that template since its pool was made.
  static int CloneCount(const Prefab& prefab);
  // Clones made for every template.
  static long long totalCloneCount();
  // Live instances waiting on that template's stack.
  static int AvailableCount(const Prefab& prefab);
  // Whether the object is a pooled instance sitting on its stack.
  static bool IsInPool(const engine::GameObject* object);

  // Drops the pool of one template (its instances then count as never pooled), or of all.
  static void Forget(const Prefab* prefab);
  static void Clear();

  struct Pool;
};

// Put on every clone the pool makes: which pool it belongs to.
class PoolMember : public engine::Component {
 public:
  std::weak_ptr<SimplePool::Pool> pool;
  bool inPool = false;
};
