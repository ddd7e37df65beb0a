#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<TweenCore>> g_roots;
bool g_hooked = false;
}  // namespace

void TweenManager::Hook() {
  if (g_hooked) return;
  g_hooked = true;
  // Engine hooks outlive resets, so one subscription serves the whole run.
  Engine::afterUpdate.Subscribe([] { Update(); });
  Engine::onReset.Subscribe([] { Clear(); });
}

void TweenManager::Add(const std::shared_ptr<TweenCore>& tween) {
  Hook();
  g_roots.push_back(tween);
}

void TweenManager::Detach(const TweenCore* tween) {
  std::erase_if(g_roots, [tween](const std::shared_ptr<TweenCore>& t) { return t.get() == tween; });
}

void TweenManager::Update() {
  // A copy, as advancing may start or kill tweens; kept between frames so a frame allocates
  // nothing (a nested update takes its own).
  static std::vector<std::shared_ptr<TweenCore>> kept;
  static bool inUse = false;
  std::vector<std::shared_ptr<TweenCore>> nested;
  auto& snapshot = inUse ? nested : kept;
  const bool outer = !inUse;
  inUse = true;
  snapshot.assign(g_roots.begin(), g_roots.end());
  struct Release {
    std::vector<std::shared_ptr<TweenCore>>& list;
    bool outer;
    ~Release() {
      list.clear();
      if (outer) inUse = false;
    }
  } release{snapshot, outer};
  for (auto& t : snapshot) {
    if (t->killed || t->parent) continue;
    if (t->ShouldDie()) {
      t->KillQuietly();
      continue;
    }
    if (t->paused) continue;
    double dt = (t->unscaled ? Time::unscaledDeltaTime : Time::deltaTime) * t->timeScale;
    t->Advance(dt);
  }
  std::erase_if(g_roots, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->parent; });
}

void TweenManager::Clear() {
  auto all = std::move(g_roots);
  g_roots.clear();
  for (auto& t : all) t->KillQuietly();
}

std::vector<std::shared_ptr<TweenCore>> TweenManager::Roots() {
  std::vector<std::shared_ptr<TweenCore>> out;
  for (auto& t : g_roots)
    if (!t->killed && !t->parent) out.push_back(t);
  return out;
}

int TweenManager::ForTarget(const void* target, const std::function<void(TweenCore&)>& action) {
  // Only the target's tweens are held while acting (an action may start or kill tweens); the
  // list is kept between calls, as the game asks this every frame (a nested call takes its own).
  static std::vector<std::shared_ptr<TweenCore>> kept;
  static bool inUse = false;
  std::vector<std::shared_ptr<TweenCore>> nested;
  auto& matches = inUse ? nested : kept;
  const bool outer = !inUse;
  inUse = true;
  struct Release {
    std::vector<std::shared_ptr<TweenCore>>& list;
    bool outer;
    ~Release() {
      list.clear();
      if (outer) inUse = false;
    }
  } release{matches, outer};
  for (auto& t : g_roots)
    if (!t->killed && !t->parent && t->targetKey == target) matches.push_back(t);
  int n = 0;
  for (auto& t : matches) {
    if (t->killed) continue;
    ++n;
    if (action) action(*t);
  }
  return n;
}

}  // namespace engine
