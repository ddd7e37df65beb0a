/*
 * Runs in LateUpdate to replace the frame picture on a sprite renderer with the like-named one
 * from the current world's sheet, remembering its last result to skip repeated searches.
 */
#include "level/WorldDependentAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "play/CurrentLevel.h"

void WorldDependentAnimation::Awake() {
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!_spriteRenderer) _spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
}

void WorldDependentAnimation::LateUpdate() {
  int world = CurrentLevel::levelInfo().worldNum;
  // A world without a sheet leaves the picture alone: with 3 sheets, worlds 0 to 2 are swapped and
  // world 3 is not.
  if (!_spriteRenderer || world < 0 || static_cast<size_t>(world) >= spriteSheets.size()) return;
  const engine::SpritePtr& current = _spriteRenderer->sprite;
  if (!current) return;
  // Names are compared only when the picture or the world changed since the last frame.
  if (current.get() == _lastShown && world == _lastWorld) return;
  engine::SpritePtr found;
  for (const engine::SpritePtr& s : spriteSheets[static_cast<size_t>(world)].sprites)
    if (s && s->name() == current->name()) {
      found = s;
      break;
    }
  _spriteRenderer->sprite = found;
  _lastShown = found.get();
  _lastWorld = world;
}
