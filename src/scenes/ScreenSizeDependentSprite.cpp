/*
 * Matches a sprite's width to the width of the orthographic camera's view; without a camera or a
 * usable sprite the scale stays as it was.
 */
#include "scenes/ScreenSizeDependentSprite.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/CameraManager.h"

using namespace engine;

void ScreenSizeDependentSprite::Fit() {
  auto* renderer = GetComponent<SpriteRenderer>();
  Camera* cam = CameraManager::instance ? CameraManager::instance->cam.Get() : nullptr;
  if (!cam) cam = Camera::main();
  if (!renderer || !renderer->sprite || !cam || renderer->sprite->rect().width <= 0) return;
  const Sprite& sprite = *renderer->sprite;
  // View width divided by the sprite's width in units: size 5, aspect 0.5, 100 pixels per unit and
  // a 1000 pixel sprite give 2 * 5 * 0.5 * 100 / 1000 = 0.5.
  float scale = 2 * cam->orthographicSize * cam->aspect() * sprite.pixelsPerUnit() / sprite.rect().width;
  Vector3 s = transform().localScale();
  transform().SetLocalScale({scale, scale, s.z});
}
