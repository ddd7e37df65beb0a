/*
 * Loads a blueprint, has the SectionGenerator build a section from it and remembers both as
 * current until they are removed. BuildCurrentSection only looks up which level to build and
 * leaves the work to BuildSection. Static events tell listeners about a new section, a removed one
 * and the end of the generator.
 */
#include "level/LevelGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "level/LevelSection.h"
#include "level/SectionGenerator.h"

void LevelGenerator::Awake() { _sectionGenerator = GetComponent<SectionGenerator>(); }

SectionGenerator* LevelGenerator::Sections() {
  // Also when the SectionGenerator was added after this woke.
  if (!_sectionGenerator) _sectionGenerator = GetComponent<SectionGenerator>();
  return _sectionGenerator;
}

engine::SequenceHandle LevelGenerator::BuildCurrentSection() {
  if (!currentLevelSource) {
    engine::LogError("There is no current level to build", this);
    return {};
  }
  LevelInfo level = currentLevelSource();
  return BuildSection(level.worldNum, level.levelNum);
}

engine::SequenceHandle LevelGenerator::BuildSection(std::int32_t worldNum, std::int32_t levelNum) {
  if (_currentSection) {
    engine::LogWarning("There was already a current section.", this);
    // The removal's handle is dropped, so the new build does not wait for the old section to
    // finish going.
    RemoveCurrentSection();
  }
  std::shared_ptr<Blueprint> blueprint = BlueprintHolder::GetBlueprint(LevelInfo(worldNum, levelNum));
  if (!blueprint) {
    engine::LogError("Should have loaded a blueprint", this);
    return {};
  }
  if (generateBackground) generateBackground(*blueprint);
  SectionGenerator* sections = Sections();
  if (!sections) {
    engine::LogError("LevelGenerator needs a SectionGenerator on its object", this);
    return {};
  }
  LevelSection* section = nullptr;
  engine::SequenceHandle generation = sections->GenerateSection(spawnPosition, blueprint, section);
  // GenerateSection hands the section back through its last argument. Without one nothing becomes
  // current and no event is raised.
  if (!section) return {};
  _currentSection = section;
  _currentBlueprint = blueprint;
  // Raised after both fields are set, so a listener that calls currentSection() gets the new
  // section.
  OnNewSection.Raise(section);
  return generation;
}

std::optional<engine::SequenceHandle> LevelGenerator::RemoveCurrentSection() {
  if (clearBackground) clearBackground();
  std::optional<engine::SequenceHandle> removal;
  if (LevelSection* section = _currentSection.Get())
    removal = Sections() ? Sections()->DespawnSection(section) : section->DespawnSection();
  // Cleared before the event, so listeners find no current section. The event is raised even when
  // there was none to remove.
  _currentSection.Reset();
  _currentBlueprint.reset();
  OnRemoveSection.Raise();
  return removal;
}

void LevelGenerator::OnDestroy() {
  if (DEBUG) engine::Log("Unloading LevelGenerator", this);
  // The section may go in the same sweep, so its blueprint is kept here.
  OnUnloadLevelGenerator.Raise(_currentBlueprint);
}
