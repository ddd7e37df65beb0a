#pragma once
#include <string>

#include "level/BlockType.h"
#include "level/Prefab.h"

namespace engine {
class GameObject;
}

// The templates of the 30 block kinds, one function each, registered by kind number in
// BlockPrefabDictionary::Default(). Each builds the block's tree under the template root: the
// SBlock and its flags on the root, the colliders with their layers and tags, the look, and the
// shape behaviours. Element behaviours of a kind go into that kind's function; the children they
// need are named in the comments there.
class BlockTemplates {
 public:
  // "Regular", "DeadlyTravel": the kind's name, capitalised (clones add " (n)").
  static std::string PrefabName(BlockType type);
  static Prefab::Builder Builder(BlockType type);

  static void Regular(engine::GameObject& root);
  static void Deadly(engine::GameObject& root);
  static void Start(engine::GameObject& root);
  static void End(engine::GameObject& root);
  static void Power(engine::GameObject& root);
  static void Valuable(engine::GameObject& root);
  static void Pinwheel(engine::GameObject& root);
  static void DeadlyTravel(engine::GameObject& root);
  static void Key(engine::GameObject& root);
  static void KeyBlock(engine::GameObject& root);
  static void VanishBlock(engine::GameObject& root);
  static void UpBlock(engine::GameObject& root);
  static void SpikeEdges(engine::GameObject& root);
  static void EnemyNormal(engine::GameObject& root);
  static void Cannon(engine::GameObject& root);
  static void ExpanderSpike(engine::GameObject& root);
  static void SuperBouncy(engine::GameObject& root);
  static void StickyBlock(engine::GameObject& root);
  static void RotatingBlock(engine::GameObject& root);
  static void AimingCannon(engine::GameObject& root);
  static void StickySpecial(engine::GameObject& root);
  static void StickyReverse(engine::GameObject& root);
  static void StickyNormal(engine::GameObject& root);
  static void OneWay(engine::GameObject& root);
  static void InverseLock(engine::GameObject& root);
  static void PowerNograv(engine::GameObject& root);
  static void MovingBlock(engine::GameObject& root);
  static void Ice(engine::GameObject& root);
  static void Water(engine::GameObject& root);
  static void Current(engine::GameObject& root);

  // The decorations that four-slice blocks put on an open side now and then.
  static const Prefab& StickyDeco();
  static const Prefab& IceDeco();
};
