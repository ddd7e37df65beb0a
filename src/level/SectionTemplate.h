#pragma once
#include "level/Prefab.h"

namespace engine {
class GameObject;
}
class BlockPrefabDictionary;

// The template of a level section: a LevelSection over a block dictionary, and its debug label.
class SectionTemplate {
 public:
  static constexpr int SPAWN_RATE = 16;
  static constexpr int DESPAWN_RATE = 32;

  // Builds a section over that dictionary into root.
  static void Build(engine::GameObject& root, const BlockPrefabDictionary& dictionary);
  // Over the game's own block templates.
  static const Prefab& Default();
};
