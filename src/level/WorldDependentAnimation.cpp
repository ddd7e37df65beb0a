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
  if (!_spriteRenderer || world < 0 || static_cast<size_t>(world) >= spriteSheets.size()) return;
  const engine::SpritePtr& current = _spriteRenderer->sprite;
  if (!current) return;
  engine::SpritePtr found;
  for (const engine::SpritePtr& s : spriteSheets[static_cast<size_t>(world)].sprites)
    if (s && s->name() == current->name()) {
      found = s;
      break;
    }
  _spriteRenderer->sprite = found;
}
