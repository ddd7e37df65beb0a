/*
 * Assembles the section object that the pool clones: one shared static body, the LevelSection with
 * its rates, and a child label.
 */
#include "level/SectionTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/StaticBodyGroup2D.h"
#include "engine/render/TextRenderer.h"
#include "level/BlockPrefabDictionary.h"
#include "level/LevelSection.h"

void SectionTemplate::Build(engine::GameObject& root, const BlockPrefabDictionary& dictionary) {
  // The section's static blocks are fixtures of one Box2D body.
  root.AddComponent<engine::StaticBodyGroup2D>();
  auto* section = root.AddComponent<LevelSection>();
  section->spawnRate = SPAWN_RATE;
  section->despawnRate = DESPAWN_RATE;
  // Kept as a pointer, so the dictionary must outlive every section built over it.
  section->prefabDictionary = &dictionary;
  engine::GameObject* label = engine::GameObject::Create("DebugText", &root.transform());
  label->AddComponent<engine::TextRenderer>()->text = "Section";
  section->debugText = label;
}

const Prefab& SectionTemplate::Default() {
  // Made on the first call and shared afterwards: pools are keyed by the template's address, so
  // all callers need the same object.
  static const Prefab prefab("Section", [](engine::GameObject& root) {
    Build(root, BlockPrefabDictionary::Default());
  });
  return prefab;
}
