#pragma once
#include <array>
#include <memory>

#include "level/BlockType.h"

class Prefab;

// The block templates by kind: entry n is the template of BlockType n. A kind may have none.
class BlockPrefabDictionary {
 public:
  std::array<std::shared_ptr<Prefab>, BlockTypes::COUNT> blockPrefabs;

  // Null when the kind has no template or is not a kind at all.
  const Prefab* GetPrefab(BlockType type) const;

  // The game's own templates, one per kind (BlockTemplates), made on first use.
  static const BlockPrefabDictionary& Default();
};
