#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "level/LevelInfo.h"

class Blueprint;
class LevelSection;
class SectionGenerator;

// Builds and removes the current section of a level scene or of the editor. At most one section
// is current; the old one's removal may still run while the next one is being built.
class LevelGenerator : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;

  // Scene values.
  engine::Vector2 spawnPosition;  // origin of new sections
  // The background of a blueprint is built and cleared through these (the background behaviour
  // plugs in here); unset, there is no background.
  std::function<void(Blueprint&)> generateBackground;
  std::function<void()> clearBackground;

  // Where BuildCurrentSection takes the level from (the level being played); the level play code
  // points it at its current level. Unset, BuildCurrentSection builds nothing.
  static inline std::function<LevelInfo()> currentLevelSource;

  static inline engine::Event<LevelSection*> OnNewSection;
  static inline engine::Event<> OnRemoveSection;
  // Raised when the generator goes (scene unload) with the current section's blueprint, or null.
  static inline engine::Event<std::shared_ptr<Blueprint>> OnUnloadLevelGenerator;

  LevelSection* currentSection() const { return _currentSection.Get(); }

  // The generation sequence of the current level's section; wait on it to know the level is built.
  engine::SequenceHandle BuildCurrentSection();
  engine::SequenceHandle BuildSection(std::int32_t worldNum, std::int32_t levelNum);
  // The removal sequence, or none when there was no section.
  std::optional<engine::SequenceHandle> RemoveCurrentSection();

  void Awake() override;
  void OnDestroy() override;

 private:
  SectionGenerator* Sections();

  SectionGenerator* _sectionGenerator = nullptr;
  engine::Ref<LevelSection> _currentSection;
  std::shared_ptr<Blueprint> _currentBlueprint;
};
