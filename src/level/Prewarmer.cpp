/*
 * Preloads the listed templates in order, skipping entries with no template or a count below one.
 */
#include "level/Prewarmer.h"

#include "engine/core/GameObject.h"
#include "level/Prefab.h"
#include "level/SimplePool.h"

void Prewarmer::Awake() { _instance = this; }

void Prewarmer::Start() {
  for (const PrewarmThis& entry : prewarmThese)
    if (entry.prefab && entry.count > 0) SimplePool::Preload(*entry.prefab, &transform(), entry.count);
}
