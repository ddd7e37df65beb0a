#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "level/BlockType.h"

namespace engine {
class GameObject;
}
class Blueprint;
class BlockPrefabDictionary;
class SBlock;
struct TileData;

// The built form of one blueprint: one block object per tile, spawned from the pool over several
// frames and then told, in fixed phases one frame apart, that the section is ready, ready late and
// realigned. The section edits its blueprint in place for the level editor.
class LevelSection : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;

  // Template values.
  int spawnRate = 1;    // blocks spawned per frame while building (the first frame spawns one)
  int despawnRate = 1;  // blocks returned per frame while removing
  // Blocks told per frame in each of the ready and realignment passes of a build.
  static constexpr size_t PASS_BLOCKS_PER_FRAME = 1000;
  const BlockPrefabDictionary* prefabDictionary = nullptr;
  engine::Ref<engine::GameObject> debugText;  // hidden when the section is initialised

  std::shared_ptr<Blueprint> blueprint;  // the blueprint shown, edited in place by the editor

  // A section has finished building.
  static inline engine::Event<> OnSectionLoaded;
  // A block was added or removed in the editor.
  static inline engine::Event<> OnSectionChange;

  // Names the section after the level, keeps the blueprint and starts building (its first step,
  // which spawns the first block, runs before this returns).
  engine::SequenceHandle Initialize(std::shared_ptr<Blueprint> blueprint);
  void ResetSection();
  // The three realignment passes, each over every block before the next begins.
  void RealignSection();
  // Starts returning the blocks to the pool, and then the section itself.
  engine::SequenceHandle DespawnSection();

  // Editor operations: the blueprint changes with the blocks. `position` is a world point.
  SBlock* AddBlock(BlockType blockType, engine::Vector2 position, float rotation);
  void RemoveBlock(SBlock* block);
  void RemoveBlock(const TileData* tileData);

  // Spawns one block for a tile and lists it; null when the tile is none or its kind has no
  // template. Every caller passes doInvert false.
  SBlock* Spawn(std::shared_ptr<TileData> tileData, bool doInvert);
  // Returns the listed block to the pool if it still exists and is still under this section (a
  // block another section has taken meanwhile stays where it is); the entry goes in every case.
  void DespawnAt(size_t index);
  void Despawn(SBlock* block);
  // The first listed block standing for that very tile object.
  void Despawn(const TileData* tileData);

  // The blocks in spawn order (tile order, editor additions appended).
  const std::vector<engine::Ref<SBlock>>& spawnedObjects() const { return _spawnedObjects; }
  bool isBuilding() const { return _generation.IsRunning(); }
  bool isRemoving() const { return _removal.IsRunning(); }

  void Awake() override;

 private:
  engine::Sequence GenerateSectionCo();
  engine::Sequence DespawnSectionCo();
  template <typename F>
  void ForEachBlock(F&& raise);
  // Back to the pool, if it still exists and still stands in this section.
  void ReturnToPool(SBlock* block);

  std::vector<engine::Ref<SBlock>> _spawnedObjects;
  engine::SequenceHandle _generation;
  engine::SequenceHandle _removal;
};
