/*
 * Finds its display target once in Awake, then writes the current world's sprite to it on enabling
 * and on each new section until it is disabled.
 */
#include "level/WorldDependentSprite.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "level/LevelGenerator.h"
#include "play/CurrentLevel.h"

void WorldDependentSprite::Awake() {
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!_spriteRenderer) _spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
  if (!_spriteRenderer) _image = GetComponent<engine::ui::Image>();
}

void WorldDependentSprite::OnEnable() {
  UpdateSprite();
  _onNewSection = engine::Subscription(LevelGenerator::OnNewSection, [this](LevelSection*) { UpdateSprite(); });
}

void WorldDependentSprite::OnDisable() { _onNewSection.Reset(); }

void WorldDependentSprite::UpdateSprite() {
  if (sprites.empty()) return;
  int world = CurrentLevel::levelInfo().worldNum;
  // A world outside the array, negative ones included, falls back to the first entry: with 4
  // sprites, world 3 takes sprites[3] while 10 and -1 take sprites[0].
  const engine::SpritePtr& sprite = world >= 0 && static_cast<size_t>(world) < sprites.size() ? sprites[static_cast<size_t>(world)] : sprites[0];
  if (_spriteRenderer) {
    _spriteRenderer->sprite = sprite;
  } else if (_image) {
    _image->sprite = sprite;
  }
}
