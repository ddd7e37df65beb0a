/*
 * Keeps one stack of inactive clones per template. Spawn pops a live clone or builds a new one and
 * tags it with a PoolMember; Despawn follows that tag back to the stack. The map owns the pools
 * and clones hold only weak pointers, so erasing a map entry cuts its clones off from pooling.
 */
#include "level/SimplePool.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/Prefab.h"

struct SimplePool::Pool {
  std::string name;
  int nextId = 1;
  // Only counts up: a clone destroyed later is still included.
  int clones = 0;
  std::vector<engine::Ref<engine::GameObject>> inactive;
};

namespace {

struct Pools {
  std::unordered_map<const Prefab*, std::shared_ptr<SimplePool::Pool>> byPrefab;
  // Survives Forget and Clear; only the engine reset takes it back to zero.
  long long totalClones = 0;
  Pools() {
    engine::Engine::onReset.Subscribe([this] {
      byPrefab.clear();
      totalClones = 0;
    });
  }
};

// Never destroyed: templates that die at exit still tell the pool to forget them.
Pools& ThePools() {
  static Pools* pools = new Pools;
  return *pools;
}

// Creates the pool on first use, whereas FindPool only looks, so asking for counts adds no entry.
SimplePool::Pool& PoolOf(const Prefab& prefab) {
  auto& slot = ThePools().byPrefab[&prefab];
  if (!slot) {
    slot = std::make_shared<SimplePool::Pool>();
    slot->name = prefab.name();
  }
  return *slot;
}

const SimplePool::Pool* FindPool(const Prefab& prefab) {
  auto it = ThePools().byPrefab.find(&prefab);
  return it == ThePools().byPrefab.end() ? nullptr : it->second.get();
}

}  // namespace

engine::GameObject* SimplePool::Spawn(const Prefab& prefab, engine::Vector3 position, float rotation,
                                      bool isPreloading) {
  Pool& pool = PoolOf(prefab);
  engine::GameObject* object = nullptr;
  // Destroyed entries are dropped on the way: a stack of A, B and a destroyed C gives B and leaves
  // A.
  while (!pool.inactive.empty() && !object) {
    engine::GameObject* candidate = pool.inactive.back().Get();
    pool.inactive.pop_back();
    if (candidate && !candidate->isDestroyPending()) object = candidate;
  }
  if (object) {
    // Without this, the next Despawn would take the object for one already returned and leave it
    // active.
    if (auto* member = object->GetComponent<PoolMember>()) member->inPool = false;
  } else {
    object = prefab.Instantiate();
    object->SetName(prefab.name() + " (" + std::to_string(pool.nextId++) + ")");
    // The weak pointer needs the map's shared pointer, while PoolOf gives only a reference.
    object->AddComponent<PoolMember>()->pool = ThePools().byPrefab[&prefab];
    ++pool.clones;
    ++ThePools().totalClones;
  }
  if (DEBUG && isPreloading) engine::Log("Preloading " + object->name());
  object->transform().SetPosition(position);
  object->transform().SetRotation(rotation);
  // Activated last, so behaviours that read their position in OnEnable, as SpikeAlign does, find
  // the final one.
  object->SetActive(true);
  return object;
}

void SimplePool::Despawn(engine::GameObject* object) {
  if (!object) return;
  auto* member = object->GetComponent<PoolMember>();
  // The lock also fails for a clone whose pool was dropped, so it is destroyed like an object that
  // never had one.
  std::shared_ptr<Pool> pool = member ? member->pool.lock() : nullptr;
  if (!pool) {
    engine::Log("Object '" + object->name() + "' wasn't spawned from a pool. Destroying it instead.");
    engine::Destroy(object);
    return;
  }
  // Pushing it twice would hand the same object to two users later.
  if (member->inPool) return;
  object->SetActive(false);
  member->inPool = true;
  pool->inactive.emplace_back(object);
}

void SimplePool::Preload(const Prefab& prefab, engine::Transform* parent, int count) {
  // All are spawned before any is returned; returning each at once would hand the same object out
  // again. Waiting instances are reused: a count of 5 with 2 available makes 3 new clones.
  std::vector<engine::GameObject*> made;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* object = Spawn(prefab, {}, prefab.rotation(), true);
    object->transform().SetParent(parent);
    made.push_back(object);
  }
  for (engine::GameObject* object : made) Despawn(object);
}

int SimplePool::CloneCount(const Prefab& prefab) {
  const Pool* pool = FindPool(prefab);
  return pool ? pool->clones : 0;
}

long long SimplePool::totalCloneCount() { return ThePools().totalClones; }

int SimplePool::AvailableCount(const Prefab& prefab) {
  const Pool* pool = FindPool(prefab);
  if (!pool) return 0;
  int n = 0;
  for (const auto& ref : pool->inactive) n += ref && !ref->isDestroyPending();
  return n;
}

bool SimplePool::IsInPool(const engine::GameObject* object) {
  if (!object) return false;
  auto* member = object->GetComponent<PoolMember>();
  return member && member->inPool && !member->pool.expired();
}

// A later spawn from the same template starts a new pool, with names numbered from 1 again.
void SimplePool::Forget(const Prefab* prefab) { ThePools().byPrefab.erase(prefab); }

void SimplePool::Clear() { ThePools().byPrefab.clear(); }
