/*
 * Sets the sprite once on waking, and changes nothing if no renderer is found.
 */
#include "level/RandomizeSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"

void RandomizeSprite::Awake() {
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!_spriteRenderer) _spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
  if (!_spriteRenderer || sprites.empty()) return;
  // The empty check above matters here: an empty list has no valid index.
  _spriteRenderer->sprite = sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sprites.size())))];
}
