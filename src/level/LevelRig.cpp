/*
 * Builds the objects a level scene needs: a prewarmer for the pools, a parent for sections, and
 * one object carrying both generators.
 */
#include "level/LevelRig.h"

#include "engine/core/GameObject.h"
#include "level/BlockPrefabDictionary.h"
#include "level/BlockTemplates.h"
#include "level/BlockType.h"
#include "level/LevelGenerator.h"
#include "level/Prewarmer.h"
#include "level/SectionGenerator.h"
#include "level/SectionTemplate.h"

using engine::GameObject;

LevelRig LevelRig::Create() {
  // Created inactive so that the list is filled before the component wakes.
  auto* prewarm = GameObject::Create("Prewarmer", nullptr, false);
  prewarm->AddComponent<Prewarmer>()->prewarmThese = {
      {&SectionTemplate::Default(), PREWARM_SECTIONS},
      {BlockPrefabDictionary::Default().GetPrefab(BlockType::regular), PREWARM_GROUND},
      {&BlockTemplates::StickyDeco(), PREWARM_DECORATIONS},
      {&BlockTemplates::IceDeco(), PREWARM_DECORATIONS}};
  prewarm->SetActive(true);

  auto* sections = GameObject::Create("Sections");
  auto* generatorObject = GameObject::Create("LevelGenerator", nullptr, false);
  auto* sectionGenerator = generatorObject->AddComponent<SectionGenerator>();
  // Set while the object is still inactive. LevelRig::Create does not activate it; that is left to
  // the caller.
  sectionGenerator->emptySectionPrefab = &SectionTemplate::Default();
  sectionGenerator->sectionParent = sections;
  return {generatorObject, generatorObject->AddComponent<LevelGenerator>()};
}
