/*
 * Loads block sprites at one shared scale and hangs them on objects as child renderers. Load and
 * LoadLook differ only in the folder they put before the name.
 */
#include "level/BlockArt.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"

engine::SpritePtr BlockArt::Load(const std::string& name, engine::Vector2 pivot) {
  engine::SpriteLoadOptions options;
  // At 100 pixels per unit, a picture 100 pixels wide covers one grid cell.
  options.pixelsPerUnit = PIXELS_PER_UNIT;
  options.pivot = pivot;
  return engine::SpriteCache::Load(FOLDER + name, options);
}

engine::SpritePtr BlockArt::LoadLook(const std::string& name, engine::Vector2 pivot) {
  engine::SpriteLoadOptions options;
  options.pixelsPerUnit = PIXELS_PER_UNIT;
  options.pivot = pivot;
  return engine::SpriteCache::Load(LOOKS_FOLDER + name, options);
}

engine::SpriteRenderer* BlockArt::AddSprite(engine::GameObject& parent, const std::string& objectName,
                                            const engine::SpritePtr& sprite, int order,
                                            engine::Vector2 localPosition, float localRotation) {
  // Position and rotation are local to the parent, so the sprite follows the block's turns, and a
  // caller can turn or disable the sprite without touching the block.
  engine::GameObject* child = engine::GameObject::Create(objectName, &parent.transform());
  child->SetLayer(parent.layer());
  child->transform().SetLocalPosition(localPosition);
  child->transform().SetLocalRotation(localRotation);
  auto* renderer = child->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->sortingOrder = order;
  return renderer;
}
