/*
 * On each enable, Draw picks a new random offset and sets the sprite whose index comes from the
 * shared bag, which Awake makes when there is none yet.
 */
#include "level/ForegroundObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

void ForegroundObject::Awake() {
  // A fresh engine (a new run, a test) starts a fresh bag.
  static engine::Subscription dropOnReset(engine::Engine::onReset, [] { grabbag.reset(); });
  if (!grabbag) grabbag = std::make_unique<GrabBag>(static_cast<int>(randomSprites.size()));
}

void ForegroundObject::OnEnable() { Draw(); }

void ForegroundObject::Draw() {
  engine::SpriteRenderer* r = spriteRenderer.Get();
  if (!r || !grabbag) return;
  engine::Vector2 at = engine::Random::insideUnitCircle() * randomRadius;
  r->transform().SetLocalPosition(engine::Vector3(at.x, at.y, 0));
  int pick = grabbag->Grab();
  // An index outside this object's own list leaves the current sprite in place.
  if (pick >= 0 && static_cast<size_t>(pick) < randomSprites.size()) r->sprite = randomSprites[static_cast<size_t>(pick)];
}
