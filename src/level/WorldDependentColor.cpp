/*
 * Looks up the current world's colour and writes it to a sprite renderer on enabling and, if
 * followSections is set, on each LevelGenerator::OnNewSection until it is disabled.
 */
#include "level/WorldDependentColor.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelGenerator.h"
#include "play/CurrentLevel.h"

void WorldDependentColor::OnEnable() {
  // Forgetting the renderer here makes UpdateColor search again, so one replaced while this was
  // disabled is found.
  _spriteRenderer = nullptr;
  UpdateColor();
  if (followSections) _onNewSection = engine::Subscription(LevelGenerator::OnNewSection, [this](LevelSection*) { UpdateColor(); });
}

void WorldDependentColor::OnDisable() { _onNewSection = {}; }

void WorldDependentColor::UpdateColor() {
  if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!_spriteRenderer) _spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
  if (!_spriteRenderer || colors.empty()) return;
  int world = CurrentLevel::levelInfo().worldNum;
  bool inRange = world >= 0 && static_cast<size_t>(world) < colors.size();
  _spriteRenderer->color = colors[inRange ? static_cast<size_t>(world) : 0];
}
