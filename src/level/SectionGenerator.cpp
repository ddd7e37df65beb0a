/*
 * Spawns a section from the pool, moves it under the parent and hands its build sequence back to
 * the caller; removal is passed on to the section itself.
 */
#include "level/SectionGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/LevelSection.h"
#include "level/Prefab.h"
#include "level/SimplePool.h"

engine::SequenceHandle SectionGenerator::GenerateSection(engine::Vector2 position,
                                                         std::shared_ptr<Blueprint> blueprint,
                                                         LevelSection*& section) {
  section = nullptr;
  if (!emptySectionPrefab) {
    engine::LogError("SectionGenerator has no section template", this);
    return {};
  }
  engine::GameObject* object = SimplePool::Spawn(*emptySectionPrefab, position, 0);
  engine::GameObject* parent = sectionParent.Get();
  // A reused instance keeps its old parent when spawned, so the parent is set every time; without
  // a sectionParent the object becomes a root.
  object->transform().SetParent(parent ? &parent->transform() : nullptr, true);
  section = object->GetComponent<LevelSection>();
  if (!section) {
    engine::LogError("Section template '" + emptySectionPrefab->name() + "' has no LevelSection", object);
    // The spawn has already activated the object, so it is returned to the pool rather than left
    // in the scene.
    SimplePool::Despawn(object);
    return {};
  }
  return section->Initialize(std::move(blueprint));
}

engine::SequenceHandle SectionGenerator::DespawnSection(LevelSection* section) {
  if (!section) return {};
  return section->DespawnSection();
}
