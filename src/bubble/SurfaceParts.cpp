/*
 * Adds the bounce, water and capture pad behaviours to the shared block templates. Install must
 * run before the blocks that need them are cloned.
 */
#include "bubble/SurfaceParts.h"

#include "bubble/StickySpecial.h"
#include "bubble/SuperBounce.h"
#include "bubble/Water.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BlockPrefabDictionary.h"
#include "level/Prefab.h"

using engine::GameObject;

namespace {

void AddPart(BlockType type, Prefab::Builder part) {
  // The shared templates take parts that every later clone gets.
  const auto& prefabs = BlockPrefabDictionary::Default().blockPrefabs;
  // The block type's number is the index; a type without a prefab is skipped.
  if (Prefab* p = prefabs[static_cast<size_t>(type)].get()) p->AddPart(std::move(part));
}

void Pad(BlockType type, float gravity) {
  // Captures gravity by value, since the builder can run after this function has returned.
  AddPart(type, [gravity](GameObject& root) { root.AddComponent<StickySpecial>()->gravity = gravity; });
}

void WaterPart(BlockType type, float current) {
  AddPart(type, [current](GameObject& root) {
    auto* water = root.AddComponent<Water>();
    water->current = current;
    water->particleFreq = SurfaceParts::WATER_PARTICLE_FREQ;
  });
}

}  // namespace

void SurfaceParts::Install() {
  static bool installed = false;
  // A second run would add every part to the templates again.
  if (installed) return;
  installed = true;
  AddPart(BlockType::superBouncy, [](GameObject& root) {
    auto* bounce = root.AddComponent<SuperBounce>();
    // Without a "Highlight" child the pointer stays null, and Trigger then skips the flash.
    if (engine::Transform* flash = root.transform().Find("Highlight"))
      bounce->highlightRenderer = flash->gameObject().GetComponent<engine::SpriteRenderer>();
  });
  // Both types get the same behaviour and differ only in the strength of the current.
  WaterPart(BlockType::water, WATER_CURRENT);
  WaterPart(BlockType::current, CURRENT_STRENGTH);
  Pad(BlockType::stickySpecial, STICKY_SPECIAL_GRAVITY);
  Pad(BlockType::stickyReverse, STICKY_REVERSE_GRAVITY);
  Pad(BlockType::stickyNormal, STICKY_NORMAL_GRAVITY);
}
