/*
 * Holds one shared table of block templates, indexed by the numeric value of BlockType, and looks
 * them up with a range check.
 */
#include "level/BlockPrefabDictionary.h"

#include "level/BlockTemplates.h"
#include "level/Prefab.h"

const Prefab* BlockPrefabDictionary::GetPrefab(BlockType type) const {
  auto index = static_cast<std::int64_t>(type);
  // The enum may carry a number cast from elsewhere, so it is checked before it indexes the array.
  if (!BlockTypes::IsValid(index)) return nullptr;
  return blockPrefabs[static_cast<size_t>(index)].get();
}

const BlockPrefabDictionary& BlockPrefabDictionary::Default() {
  // A function-local static is built once, on the first call, even when threads race for it.
  static const BlockPrefabDictionary dictionary = [] {
    BlockPrefabDictionary d;
    for (std::int32_t kind = 0; kind < BlockTypes::COUNT; ++kind) {
      auto type = static_cast<BlockType>(kind);
      d.blockPrefabs[static_cast<size_t>(kind)] =
          std::make_shared<Prefab>(BlockTemplates::PrefabName(type), BlockTemplates::Builder(type));
    }
    return d;
  }();
  return dictionary;
}
