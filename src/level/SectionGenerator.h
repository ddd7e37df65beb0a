#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Transform;
}
class Blueprint;
class LevelSection;
class Prefab;

// Makes section objects: takes one from the pool, puts it under sectionParent and starts building.
class SectionGenerator : public engine::Behaviour {
 public:
  // Template values.
  const Prefab* emptySectionPrefab = nullptr;  // an object with a LevelSection
  engine::Ref<engine::GameObject> sectionParent;

  // The section (out) is null, and the handle idle, when no section could be made.
  engine::SequenceHandle GenerateSection(engine::Vector2 position, std::shared_ptr<Blueprint> blueprint,
                                         LevelSection*& section);
  // Starts the removal of that section (handle of its removal sequence).
  engine::SequenceHandle DespawnSection(LevelSection* section);
};
